// Makes the installed hicolor icons from the application's artwork:
//   make_icons ARTWORK OUTDIR APPID
// writes OUTDIR/<size>x<size>/APPID.png for 48, 128 and 256 pixels, and
// OUTDIR/scalable/APPID.svg, an SVG that carries the artwork itself (there is no vector
// source), so every size shows the same picture the program's window and tray show.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QTextStream err(stderr);
    if (argc != 4) {
        err << "usage: make_icons ARTWORK OUTDIR APPID\n";
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    const QString appId = QString::fromLocal8Bit(argv[3]);
    QImage artwork(QString::fromLocal8Bit(argv[1]));
    if (artwork.isNull() || artwork.width() != artwork.height()) {
        err << "make_icons: " << argv[1] << " is not a square picture\n";
        return 1;
    }
    artwork = artwork.convertToFormat(QImage::Format_ARGB32);

    for (const int size : {48, 128, 256}) {
        const QImage scaled = artwork.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString path = QStringLiteral("%1/%2x%2/%3.png").arg(outDir).arg(size).arg(appId);
        if (!writeFile(path, pngBytes(scaled))) {
            err << "make_icons: cannot write " << path << "\n";
            return 1;
        }
    }

    const int side = artwork.width();
    const QByteArray svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                          "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                          "width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
                                          "  <title>Orvane</title>\n"
                                          "  <image width=\"%1\" height=\"%1\" xlink:href=\"data:image/png;base64,")
                               .arg(side)
                               .toUtf8()
        + pngBytes(artwork).toBase64() + "\"/>\n</svg>\n";
    const QString svgPath = QStringLiteral("%1/scalable/%2.svg").arg(outDir, appId);
    if (!writeFile(svgPath, svg)) {
        err << "make_icons: cannot write " << svgPath << "\n";
        return 1;
    }
    return 0;
}
