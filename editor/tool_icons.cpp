/*
 * Builds tool bar icons that are repainted, each time they are drawn, in the application palette's
 * button text colour. OwnToolIcon loads one of the program's SVG resources and wraps it in
 * SingleColourEngine. ThemeToolIcon looks up the theme's symbolic icon, then the plain one, and
 * wraps it only when IsSingleColour judges a 32×32 sample to be one grey. The engine renders the
 * shape into a centred square and replaces its colour while keeping its coverage. It caches each
 * result under its pixel size and colour, so a palette change gives a new key and a fresh drawing.
 */
#include "editor/tool_icons.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>
#include <algorithm>
#include <memory>

// Resources of a static library are registered by hand, outside any namespace, once.
static void RegisterToolIcons() {
    // The static local is initialised only on the first call, so Q_INIT_RESOURCE runs once however
    // many icons are built.
    static const bool registered = [] {
        Q_INIT_RESOURCE(tool_icons);
        return true;
    }();
    (void)registered;
}

namespace velaris {
namespace {

// Draws its source's shape in the colour of the application's palette for the icon's mode.
class SingleColourEngine : public QIconEngine {
  public:
    // Exactly one source is set per engine: either this shared renderer or the icon below, and
    // every method branches on whether svg_ is set.
    explicit SingleColourEngine(std::shared_ptr<QSvgRenderer> svg) : svg_(std::move(svg)) {}
    explicit SingleColourEngine(QIcon source) : source_(std::move(source)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        // Logical size times the device pixel ratio gives the pixels drawn, e.g. 16×16 at scale
        // 1.5 gives 24×24.
        const QSize pixels = size * scale;
        if (pixels.isEmpty()) return {};
        // The palette is read at every draw rather than stored, which is how a theme change while
        // running is followed.
        const QPalette palette = QGuiApplication::palette();
        const QColor colour = palette.color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal, QPalette::ButtonText);
        // The cache key joins pixel size and colour, e.g. "24x24 ff000000" for opaque black, so
        // each scale and each palette colour gets its own pixmap.
        const QString key = QStringLiteral("%1x%2 %3")
                                .arg(pixels.width())
                                .arg(pixels.height())
                                .arg(colour.rgba(), 0, 16);
        if (auto it = drawn_.constFind(key); it != drawn_.constEnd()) return *it;

        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const int side = std::min(pixels.width(), pixels.height());
        // The shape keeps its aspect in a centred square: for 32×24 pixels the side is 24 and the
        // square starts at (4, 0).
        const QRect square((pixels.width() - side) / 2, (pixels.height() - side) / 2, side, side);
        if (svg_) {
            svg_->render(&painter, square);
        } else {
            painter.drawPixmap(square, source_.pixmap(square.size()));
        }
        // The shape's coverage stays; its colour becomes the palette's.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
        painter.end();

        QPixmap result = QPixmap::fromImage(image);
        // The ratio makes a painter draw this pixmap at its logical size rather than its pixel
        // size.
        result.setDevicePixelRatio(scale);
        // The cache is bounded by emptying it whole once it holds more than 16 entries, so it
        // never holds more than 17.
        if (drawn_.size() > 16) drawn_.clear();  // sizes and palettes seen lately
        drawn_.insert(key, result);
        return result;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // A painter without a device is drawn for at scale 1.0.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // A clone copies the cache and shares the SVG renderer through the shared pointer.
    QIconEngine* clone() const override { return new SingleColourEngine(*this); }
    QString key() const override { return QStringLiteral("velaris-single-colour"); }
    bool isNull() override { return svg_ ? !svg_->isValid() : source_.isNull(); }

  private:
    std::shared_ptr<QSvgRenderer> svg_;
    QIcon source_;
    QHash<QString, QPixmap> drawn_;
};

// Symbolic pictures are one grey, its coverage varying at the edges; a full-colour picture has
// hues or several shades.
bool IsSingleColour(const QIcon& icon) {
    // Converting to ARGB32 lets each scan line be read as an array of QRgb below.
    const QImage image =
        icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    int darkest = 255, lightest = 0;
    bool any = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            // Faint, half-covered pixels are skipped, so anti-aliasing never turns a grey shape
            // into a coloured one.
            if (qAlpha(pixel) < 128) continue;  // edges blend with nothing; only solid parts tell
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            // A solid pixel whose channels differ by more than 24 counts as coloured, e.g. (200,
            // 170, 170) differs by 30, so the icon keeps the theme's colours.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 24) return false;
            darkest = std::min(darkest, qGray(pixel));
            lightest = std::max(lightest, qGray(pixel));
            any = true;
        }
    }
    // An icon with no solid pixel at all is not single-coloured; otherwise its greys may span at
    // most 48 levels.
    return any && lightest - darkest <= 48;
}

}  // namespace

QIcon OwnToolIcon(const QString& name) {
    RegisterToolIcons();
    auto svg = std::make_shared<QSvgRenderer>(QStringLiteral(":/tool_icons/%1.svg").arg(name));
    // A missing or unreadable resource gives a null icon rather than an engine that draws nothing.
    if (!svg->isValid()) return {};
    return QIcon(new SingleColourEngine(std::move(svg)));
}

QIcon ThemeToolIcon(const QString& name) {
    QIcon icon = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    if (icon.isNull()) icon = QIcon::fromTheme(name);
    // Null icons and coloured ones are returned as the theme gives them; only single-grey ones are
    // recoloured.
    if (icon.isNull() || !IsSingleColour(icon)) return icon;
    return QIcon(new SingleColourEngine(icon));
}

}  // namespace velaris
