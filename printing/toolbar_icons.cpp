/*
 * Builds 16-pixel toolbar icons drawn with QPainter on a transparent pixmap. PrintIcon, CopyIcon
 * and ZoomIcon take the desktop theme's icon by name when there is one and fall back to the drawn
 * picture; PagePrintIcon is always the drawn one.
 */
#include "printing/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kelmu {

namespace {

constexpr int kSize = 16;

QPixmap Blank() {
  QPixmap pm(kSize, kSize);
  // A new QPixmap has undefined content, so it is cleared to transparent before drawing.
  pm.fill(Qt::transparent);
  return pm;
}

// A sheet with a folded corner and three lines of text.
void DrawSheet(QPainter& p, int x, int y, int w, int h) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  QPainterPath sheet;
  sheet.moveTo(x, y);
  // The top-right corner is cut 3 pixels each way to make the fold.
  sheet.lineTo(x + w - 3, y);
  sheet.lineTo(x + w, y + 3);
  sheet.lineTo(x + w, y + h);
  sheet.lineTo(x, y + h);
  sheet.closeSubpath();
  p.drawPath(sheet);
  p.setPen(QColor(0x60, 0x60, 0x60));
  // Lines run every 2 pixels from 3 below the top, end 2 above the bottom and go at most 9 down: a
  // sheet 13 high at y 0 gets lines at 3, 5, 7 and 9.
  for (int line = y + 3; line <= y + h - 2 && line - y <= 9; line += 2) p.drawLine(x + 2, line, x + w - 2, line);
}

}  // namespace

QIcon PrintIcon() {
  QPixmap pm = Blank();
  {
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);  // the sheet going in
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(1, 6, 13, 6);  // the body
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 4);  // the sheet coming out
    p.setPen(QColor(0x00, 0x80, 0x00));
    p.drawPoint(12, 8);  // the lamp
  }
  return QIcon::fromTheme(QStringLiteral("document-print"), QIcon(pm));
}

QIcon PagePrintIcon() {
  QPixmap pm = Blank();
  {
    QPainter p(&pm);
    DrawSheet(p, 1, 0, 10, 13);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xC0, 0xC0, 0xC0));
    p.drawRect(7, 10, 8, 4);  // a small printer in front of the sheet
    p.setBrush(Qt::white);
    p.drawRect(9, 8, 4, 2);
    p.setPen(QColor(0x00, 0x80, 0x00));
    p.drawPoint(13, 12);
  }
  return QIcon(pm);
}

QIcon CopyIcon() {
  QPixmap pm = Blank();
  {
    QPainter p(&pm);
    DrawSheet(p, 1, 0, 9, 11);
    // The second sheet is drawn 4 pixels right and down, after the first, so it covers part of it.
    DrawSheet(p, 5, 4, 9, 11);
  }
  return QIcon::fromTheme(QStringLiteral("edit-copy"), QIcon(pm));
}

QIcon ZoomIcon(bool in) {
  QPixmap pm = Blank();
  {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x60, 0x40, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));  // the handle
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(0xE8, 0xF4, 0xFF));
    p.drawEllipse(QPointF(6.5, 6.5), 5.2, 5.2);  // the glass
    // Antialiasing is turned off for the sign so its one-pixel lines stay sharp; drawing each line
    // twice gives two-pixel bars.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(4, 6, 8, 6);
    p.drawLine(4, 7, 8, 7);
    if (in) {
      p.drawLine(6, 4, 6, 9);
      p.drawLine(7, 4, 7, 9);
    }
  }
  return QIcon::fromTheme(in ? QStringLiteral("zoom-in") : QStringLiteral("zoom-out"), QIcon(pm));
}

}  // namespace kelmu
