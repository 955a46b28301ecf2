// Draws the program's SVG icon as PNG files of the sizes the icon theme wants:
//   ondrel_render_icon ICON.svg SIZE OUT.png [SIZE OUT.png]...
// A build tool only; it is not installed.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 4 || args.size() % 2 != 0) {
    std::fprintf(stderr, "uso: ondrel_render_icon ICONE.svg TAMANHO SAIDA.png...\n");
    return 2;
  }
  QSvgRenderer svg(args[1]);
  if (!svg.isValid()) {
    std::fprintf(stderr, "ondrel_render_icon: SVG inválido: %s\n", qPrintable(args[1]));
    return 1;
  }
  for (qsizetype i = 2; i + 1 < args.size(); i += 2) {
    bool ok = false;
    const int size = args[i].toInt(&ok);
    if (!ok || size < 1 || size > 4096) {
      std::fprintf(stderr, "ondrel_render_icon: tamanho inválido: %s\n", qPrintable(args[i]));
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      svg.render(&painter);
    }
    const QString out = args[i + 1];
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!image.save(out, "PNG")) {
      std::fprintf(stderr, "ondrel_render_icon: não foi possível gravar %s\n", qPrintable(out));
      return 1;
    }
  }
  return 0;
}
