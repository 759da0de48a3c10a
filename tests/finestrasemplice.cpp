// The plainest Qt program with a window, for comparison with the real one
// in the end-to-end test: what the toolkit alone needs to start (address
// space, processes) the program must not need more of. A label titled like
// the program's window, open until it is closed.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel finestra(QStringLiteral("Soldelle"));
    finestra.setWindowTitle(QStringLiteral("Soldelle"));
    finestra.resize(556, 397);
    finestra.show();
    return app.exec();
}
