// Europe's silhouette as an outline, for the face of the coins that show the map. Where
// it sits on the face, and how it is lit, are left to moneta.cpp and rilievo.h.
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace soldelle::disegno {

// The map fitted into a box, with longitudes narrowed as they are at Europe's latitude.
QPainterPath mappa(const QRectF &riquadro);

} // namespace soldelle::disegno
