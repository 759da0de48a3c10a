// The coin pictures a window shows: for a slot of a given side in device
// pixels, the compiled pixels of the coin's GIF, the GIF itself or one of its
// larger drawings, each made into a pixmap the first time it is needed and
// kept. Which slot shows which coin is the layout's.
#pragma once

#include <QPixmap>
#include <QString>

#include <map>

namespace soldelle {

class Figure {
public:
    // The picture of the coin whose GIF is the resource gif, for a slot lato
    // device pixels wide.
    QPixmap perMoneta(const QString &gif, int lato);

private:
    std::map<QString, QPixmap> figure; // by resource, "resource@side" when compiled
};

} // namespace soldelle
