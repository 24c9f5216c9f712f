// Draws the pictures the window carries: the thank-you picture of the
// donation panel (450 x 271 JPEG) and the program icon (PNG). Run it by hand
// after changing a drawing and commit what it writes:
//   tallowick_make_pictures <folder>
// The build also draws the icon at the sizes of the desktop's icon theme:
//   tallowick_make_pictures --icons <folder> <name> <size>...
// writes <folder>/<size>x<size>/apps/<name>.png for each size.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>

namespace {

// The outline runs from the bottom point (centre.y + s) round the left lobe up to the notch
// (centre.y - 0.6 s), then back round the mirrored right lobe. For size 26, s is 13, so the point
// sits 13 below the centre and the notch 7.8 above it.
QPainterPath Heart(QPointF centre, double size) {
    QPainterPath path;
    const double s = size / 2;
    path.moveTo(centre.x(), centre.y() + s);
    path.cubicTo(centre.x() - 2.2 * s, centre.y() - 0.2 * s, centre.x() - 0.9 * s,
                 centre.y() - 1.6 * s, centre.x(), centre.y() - 0.6 * s);
    path.cubicTo(centre.x() + 0.9 * s, centre.y() - 1.6 * s, centre.x() + 2.2 * s,
                 centre.y() - 0.2 * s, centre.x(), centre.y() + s);
    return path;
}

void DrawSun(QPainter& p, QPointF centre, double radius) {
    p.setPen(QPen(QColor(255, 190, 40), 4, Qt::SolidLine, Qt::RoundCap));
    // There are twelve rays, one every 30 degrees (i * π/6), each running from 6 to 18 pixels
    // outside the disc; with radius 30 they span 36 to 48 from the centre.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * (radius + 6),
                   centre + QPointF(std::cos(a), std::sin(a)) * (radius + 18));
    }
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, QColor(255, 240, 120));
    glow.setColorAt(1, QColor(255, 200, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius, radius);
    // a smiling face
    p.setBrush(QColor(120, 70, 20));
    p.drawEllipse(centre + QPointF(-radius * 0.35, -radius * 0.2), 3, 4);
    p.drawEllipse(centre + QPointF(radius * 0.35, -radius * 0.2), 3, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 70, 20), 3, Qt::SolidLine, Qt::RoundCap));
    // Qt arc angles are in sixteenths of a degree, so this draws 140 degrees starting at 200,
    // which is the lower part of the rectangle: a smile.
    p.drawArc(QRectF(centre.x() - radius * 0.5, centre.y() - radius * 0.3, radius, radius * 0.8),
              200 * 16, 140 * 16);
}

void DrawPencil(QPainter& p, QPointF tip, double angleDegrees) {
    // The save and restore around translate and rotate leave the caller's painter unchanged; the
    // shapes below use pencil-local coordinates with the tip at the origin.
    p.save();
    p.translate(tip);
    p.rotate(angleDegrees);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    // point, body, band and eraser, drawn from the tip along +x
    QPolygonF point({QPointF(0, 0), QPointF(22, -9), QPointF(22, 9)});
    p.setBrush(QColor(240, 210, 160));
    p.drawPolygon(point);
    p.setBrush(QColor(60, 60, 60));
    // The dark lead is a smaller triangle drawn over the wooden point, sharing its tip.
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(7, -3), QPointF(7, 3)}));
    p.setBrush(QColor(250, 170, 40));
    p.drawRect(QRectF(22, -9, 90, 18));
    p.setBrush(QColor(190, 190, 200));
    p.drawRect(QRectF(112, -9, 10, 18));
    p.setBrush(QColor(240, 120, 140));
    p.drawRoundedRect(QRectF(122, -9, 16, 18), 4, 4);
    p.restore();
}

// The donation picture's sky, hills, sun, cloud and hearts.
void DrawDonationScene(QPainter& p, const QRect& area) {
    // The gradient spans the fixed 271-pixel picture height, not the height of area.
    QLinearGradient sky(0, 0, 0, 271);
    sky.setColorAt(0, QColor(170, 215, 250));
    sky.setColorAt(1, QColor(235, 246, 255));
    p.fillRect(area, sky);

    // rolling green hills
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 210, 120));
    QPainterPath hills;
    hills.moveTo(0, 271);
    hills.lineTo(0, 220);
    hills.cubicTo(90, 190, 160, 240, 250, 215);
    hills.cubicTo(330, 195, 400, 205, 450, 225);
    hills.lineTo(450, 271);
    p.drawPath(hills);
    p.setBrush(QColor(120, 190, 100));
    // The front hill is drawn after the back one so that it overlaps it.
    QPainterPath front;
    front.moveTo(0, 271);
    front.lineTo(0, 250);
    front.cubicTo(120, 228, 260, 262, 450, 244);
    front.lineTo(450, 271);
    p.drawPath(front);

    DrawSun(p, QPointF(385, 62), 30);

    // a little cloud
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    // Three overlapping circles and a rounded bar beneath them form the cloud; alpha 230 lets a
    // little sky show through.
    for (auto [x, y, r] : {std::tuple{70, 48, 18}, std::tuple{92, 40, 22}, std::tuple{116, 50, 17}})
        p.drawEllipse(QPointF(x, y), r, r);
    p.drawRoundedRect(QRectF(55, 48, 78, 20), 10, 10);

    // hearts floating up
    for (auto [x, y, s, c] : {std::tuple{40, 150, 26, QColor(240, 90, 110)},
                              std::tuple{415, 160, 22, QColor(250, 130, 150)},
                              std::tuple{200, 30, 16, QColor(245, 110, 130)},
                              std::tuple{300, 40, 12, QColor(250, 150, 170)}}) {
        p.setBrush(c);
        p.drawPath(Heart(QPointF(x, y), s));
    }
}

// The donation picture's words of thanks, and a sum on the hill.
void DrawDonationWords(QPainter& p) {
    // the thank-you words
    QFont big(QStringLiteral("Noto Sans CJK SC"));
    big.setPixelSize(40);
    big.setBold(true);
    p.setFont(big);
    const QRectF words(0, 85, 450, 60);
    p.setPen(QColor(255, 255, 255));
    // The words are drawn twice: first in white, offset 2 pixels right and down as a shadow, then
    // in blue on top.
    p.drawText(words.translated(2, 2), Qt::AlignCenter, QStringLiteral("谢谢您的支持！"));
    p.setPen(QColor(40, 90, 160));
    p.drawText(words, Qt::AlignCenter, QStringLiteral("谢谢您的支持！"));

    QFont small(QStringLiteral("Noto Sans CJK SC"));
    small.setPixelSize(17);
    p.setFont(small);
    p.setPen(QColor(70, 100, 140));
    p.drawText(QRectF(0, 142, 450, 30), Qt::AlignCenter,
               QStringLiteral("每一份心意都让孩子们的练习更快乐"));

    // sums on the hill, written with a pencil
    QFont sums(QStringLiteral("Liberation Sans"));
    sums.setPixelSize(22);
    sums.setBold(true);
    p.setFont(sums);
    p.setPen(QColor(40, 110, 40));
    p.drawText(QRectF(40, 232, 200, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("1 + 1 = 2"));
    // The pencil body extends from its tip along +x rotated by -15 degrees.
    DrawPencil(p, QPointF(285, 248), -15);
}

QImage DonationPicture() {
    // Format_RGB32 has no alpha channel, which suits the JPEG it is saved as; the sky fill covers
    // every pixel.
    QImage image(450, 271, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawDonationScene(p, image.rect());
    DrawDonationWords(p);
    return image;
}

// The icon is drawn on a 256 x 256 canvas scaled to `size` pixels.
QImage Icon(int size = 256) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Fill is needed because a new QImage holds uninitialised pixels; the icon's corners stay
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on the 256 canvas; for size 48 the scale is 0.1875, so the
    // 240-wide face becomes 45 pixels.
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient face(0, 0, 0, 256);
    face.setColorAt(0, QColor(90, 170, 240));
    face.setColorAt(1, QColor(40, 110, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 48, 48);
    // a sheet of paper with a sum and a tick
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(52, 40, 152, 176), 12, 12);
    p.setPen(QPen(QColor(200, 215, 235), 3));
    // This draws ruled lines at y 90, 120, 150 and 180.
    for (int y = 90; y < 200; y += 30)
        p.drawLine(70, y, 186, y);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(54);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 90, 160));
    p.drawText(QRectF(52, 52, 152, 70), Qt::AlignCenter, QStringLiteral("1+2"));
    p.setPen(QPen(QColor(240, 80, 90), 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick is two strokes, down to (116, 188) and then up to (172, 128), with round caps and
    // joins.
    p.drawPolyline(QPolygonF({QPointF(88, 160), QPointF(116, 188), QPointF(172, 128)}));
    return image;
}

// Writes the icon at every size of `sizes` into the folders of an icon theme.
int WriteThemeIcons(const QString& folder, const QString& name, const QStringList& sizes) {
    for (const QString& text : sizes) {
        bool ok = false;
        const int size = text.toInt(&ok);
        // Each size must be a whole number from 16 to 1024. The first bad one stops the run with
        // code 2, and icons already written for earlier sizes stay on disk.
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "tallowick_make_pictures: bad icon size %s\n", qPrintable(text));
            return 2;
        }
        // Both %2 placeholders take the size, so size 48 gives <folder>/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir) ||
            !Icon(size).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG")) {
            std::fprintf(stderr, "tallowick_make_pictures: cannot write into %s\n",
                         qPrintable(dir));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the program paint and save without a display, so it can run
    // during a build.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The --icons form needs at least one size: the program name, the flag, the folder, the name
    // and a size make five arguments.
    if (arguments.size() >= 5 && arguments[1] == QStringLiteral("--icons"))
        return WriteThemeIcons(arguments[2], arguments[3], arguments.mid(4));
    // Otherwise exactly one argument, the folder, is accepted.
    if (argc != 2) {
        std::fprintf(stderr, "usage: tallowick_make_pictures <folder>\n"
                             "       tallowick_make_pictures --icons <folder> <name> <size>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The && stops early, so the icon is not written when the donation picture fails to save; JPEG
    // quality is 90.
    const bool ok = DonationPicture().save(folder + QStringLiteral("/donation.jpg"), "JPEG", 90) &&
                    Icon().save(folder + QStringLiteral("/tallowick.png"), "PNG");
    if (!ok) {
        std::fprintf(stderr, "tallowick_make_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
