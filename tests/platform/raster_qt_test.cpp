// The shared ellipse is the desktop painter's own: for every box up to 64 x 64
// pixels (and some across the image's edges) RasterEllipse gives the pixels
// that QPainter gives for a filled ellipse under a 1-pixel outline, aliased.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "platform/raster.h"

namespace {

// Draws the same ellipse with QPainter and with RasterEllipse, each on its own black QImage of the
// same size, and requires the two images to be equal. Both helpers take right and bottom as
// exclusive edges. QVERIFY2 leaves a test at its first mismatch and names the box.
constexpr QRgb FILL = 0xFF00FF00u;
constexpr QRgb OUTLINE = 0xFFFF0000u;

QImage Painted(int width, int height, int left, int top, int right, int bottom)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // An aliased 1-pixel pen paints one pixel more than the rectangle's width and height, so both
    // are one less here: edges 2 and 6 give a width of 3 and paint columns 2 to 5.
    const QRect box(left, top, right - left - 1, bottom - top - 1);
    painter.setPen(QPen(QColor::fromRgb(FILL), 1));
    painter.setBrush(QColor::fromRgb(FILL));
    painter.drawEllipse(box);
    // Without a brush this pass recolours only the rim, which the first pass painted in FILL.
    painter.setPen(QPen(QColor::fromRgb(OUTLINE), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box);
    return image;
}

QImage Rastered(int width, int height, int left, int top, int right, int bottom)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The buffer borrows the image's own memory, and its stride counts 4-byte pixels, not bytes.
    const RasterBuffer buffer{reinterpret_cast<RasterPixel*>(image.bits()), width, height,
                              static_cast<int>(image.bytesPerLine() / 4)};
    RasterEllipse(buffer, left, top, right, bottom, FILL, OUTLINE);
    return image;
}

} // namespace

// The shared drawing calls' backend hooks; this test draws on buffers directly.
bool BackendTargetPixels(DrawTarget, RasterBuffer*) { return false; }
void BackendTargetDrawn(DrawTarget, const PlatformRect&) {}

class RasterQtTest : public QObject {
    Q_OBJECT

private slots:
    void everySmallBox()
    {
        // The image leaves 2 pixels around the box, so a pixel drawn outside it shows as a
        // difference too.
        for (int w = 1; w <= 64; ++w)
            for (int h = 1; h <= 64; ++h)
                QVERIFY2(Rastered(w + 4, h + 4, 2, 2, 2 + w, 2 + h) ==
                             Painted(w + 4, h + 4, 2, 2, 2 + w, 2 + h),
                         qPrintable(QString("%1x%2").arg(w).arg(h)));
    }

    void largeAndFlatBoxes()
    {
        const QSize boxes[] = {{90, 90}, {180, 178}, {300, 40}, {33, 250}, {400, 3}, {5, 400}};
        for (const QSize& b : boxes)
            QVERIFY2(Rastered(b.width() + 4, b.height() + 4, 2, 2, 2 + b.width(), 2 + b.height()) ==
                         Painted(b.width() + 4, b.height() + 4, 2, 2, 2 + b.width(), 2 + b.height()),
                     qPrintable(QString("%1x%2").arg(b.width()).arg(b.height())));
    }

    void acrossTheEdges()
    {
        // On the 32 x 24 image these cross left and top, right and bottom, left alone, then top
        // and bottom together.
        const QRect boxes[] = {{-10, -7, 30, 24}, {20, 15, 30, 24}, {-40, 5, 60, 12}, {8, -30, 9, 70}};
        for (const QRect& b : boxes)
            QVERIFY2(Rastered(32, 24, b.left(), b.top(), b.left() + b.width(), b.top() + b.height()) ==
                         Painted(32, 24, b.left(), b.top(), b.left() + b.width(), b.top() + b.height()),
                     qPrintable(QString("%1,%2 %3x%4").arg(b.left()).arg(b.top()).arg(b.width()).arg(b.height())));
    }
};

QTEST_GUILESS_MAIN(RasterQtTest)
#include "raster_qt_test.moc"
