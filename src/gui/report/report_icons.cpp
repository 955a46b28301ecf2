/*
 * Draws each toolbar picture with QPainter on a transparent 24 by 24 pixmap and returns it as an
 * icon. MakeReportIcon sets up one dark, antialiased pen and picks the shapes by kind; two helpers
 * draw the icons made of text lines or of a single letter. Shapes are painted in order, later ones
 * covering earlier ones, and stay unfilled until a case sets a brush.
 */
#include "gui/report/report_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ondrel::gui {
namespace {

constexpr int kSize = 24;

void Lines(QPainter& p, const int (&widths)[4], Qt::Alignment a) {
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    // The lines lie between x = 3 and x = 21. A width of 12 runs from 3 to 15 on the left, 9 to 21
    // on the right and 6 to 18 in the centre.
    const int x = a == Qt::AlignLeft ? 3 : a == Qt::AlignRight ? 21 - w : (kSize - w) / 2;
    p.drawLine(x, 5 + 4 * i, x + w, 5 + 4 * i);
  }
}

void Letter(QPainter& p, const QString& s, bool bold, bool italic, bool underline) {
  QFont f(QStringLiteral("Serif"));
  // Pixels, not points, so the letter fits the square at any screen resolution.
  f.setPixelSize(17);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  p.setFont(f);
  p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, s);
}

}  // namespace

QIcon MakeReportIcon(ReportIcon kind) {
  QPixmap pm(kSize, kSize);
  // A new pixmap has undefined contents; without this the background would be arbitrary.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0x30, 0x30, 0x30), 1.6);
  p.setPen(pen);
  switch (kind) {
    case ReportIcon::Open: {
      p.setBrush(QColor(0xF2, 0xC9, 0x4C));
      QPainterPath folder;
      folder.moveTo(3, 7);
      folder.lineTo(9, 7);
      folder.lineTo(11, 9);
      folder.lineTo(20, 9);
      folder.lineTo(20, 19);
      folder.lineTo(3, 19);
      folder.closeSubpath();
      p.drawPath(folder);
      break;
    }
    case ReportIcon::SaveAs:
      p.setBrush(QColor(0x4A, 0x78, 0xC2));
      p.drawRect(4, 4, 16, 16);
      p.setBrush(Qt::white);
      p.drawRect(7, 4, 10, 6);
      p.drawRect(7, 14, 10, 6);
      break;
    case ReportIcon::Print:
      p.setBrush(Qt::white);
      p.drawRect(7, 3, 10, 6);
      p.setBrush(QColor(0x90, 0x90, 0x90));
      p.drawRect(3, 9, 18, 8);
      p.setBrush(Qt::white);
      // Painted last, so the printed sheet lies over the grey body that ends at y = 17.
      p.drawRect(7, 14, 10, 7);
      break;
    case ReportIcon::Undo: {
      // No brush is set, so the open arc is not filled; the two lines meeting at (7, 10) form the
      // arrowhead.
      QPainterPath arc;
      arc.moveTo(7, 10);
      arc.cubicTo(12, 4, 21, 8, 19, 15);
      arc.cubicTo(18, 19, 13, 20, 10, 19);
      p.drawPath(arc);
      p.drawLine(7, 10, 7, 4);
      p.drawLine(7, 10, 13, 10);
      break;
    }
    case ReportIcon::Cut:
      p.drawEllipse(QPointF(7, 17), 3, 3);
      p.drawEllipse(QPointF(17, 17), 3, 3);
      p.drawLine(9, 15, 16, 3);
      p.drawLine(15, 15, 8, 3);
      break;
    case ReportIcon::Copy:
      p.setBrush(Qt::white);
      p.drawRect(4, 3, 11, 14);
      p.drawRect(9, 7, 11, 14);
      break;
    case ReportIcon::Paste:
      p.setBrush(QColor(0xC8, 0x9A, 0x5A));
      p.drawRect(4, 5, 14, 16);
      p.setBrush(Qt::white);
      p.drawRect(9, 9, 11, 12);
      p.drawRect(8, 3, 6, 4);
      break;
    case ReportIcon::Bold:
      // The letters follow the Portuguese names: Negrito, Itálico, Sublinhar.
      Letter(p, QStringLiteral("N"), true, false, false);
      break;
    case ReportIcon::Italic:
      Letter(p, QStringLiteral("I"), false, true, false);
      break;
    case ReportIcon::Underline:
      Letter(p, QStringLiteral("S"), false, false, true);
      break;
    case ReportIcon::AlignLeft:
      Lines(p, {18, 12, 18, 10}, Qt::AlignLeft);
      break;
    case ReportIcon::AlignCenter:
      Lines(p, {18, 12, 18, 10}, Qt::AlignHCenter);
      break;
    case ReportIcon::AlignRight:
      Lines(p, {18, 12, 18, 10}, Qt::AlignRight);
      break;
    case ReportIcon::Bullets:
      p.setBrush(QColor(0x30, 0x30, 0x30));
      for (int i = 0; i < 3; ++i) {
        p.drawEllipse(QPointF(5, 6 + 6 * i), 1.5, 1.5);
        p.drawLine(9, 6 + 6 * i, 21, 6 + 6 * i);
      }
      break;
  }
  return QIcon(pm);
}

}  // namespace ondrel::gui
