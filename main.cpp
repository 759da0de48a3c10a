/*
 * Shows the form and runs the event loop until it ends.
 */
#include "avvio.h"
#include "form1.h"

int main(int argc, char *argv[])
{
    const auto app = soldelle::avvia(argc, argv);
    if (!app)
        return 1;
    Form1 finestra;
    finestra.show();
    return app->exec();
}
