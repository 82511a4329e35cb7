/*
 * Draws an icon from up to four picture files and loads each only when it is first needed. A
 * request is reduced to two questions, whether the disabled file applies and whether the size
 * exceeds the plain picture; the answers pick one QIcon from a cache, which then does the scaling
 * and the mode effects. Sizes are read from file headers, so asking for them decodes nothing.
 */
#include "base/ui/LazyFileIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <map>
#include <utility>

namespace {

class LazyFileIconEngine : public QIconEngine {
public:
    explicit LazyFileIconEngine(IconFiles files) : files_(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const bool disabled = HasDisabledFile(mode);
        return FileIcon(disabled, NeedsDoubleSize(size)).pixmap(size, disabled ? QIcon::Normal : mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The rectangle is in layout units. With a plain picture of 16x16, a 16x16 rectangle on a
        // screen of ratio 2 asks for 32x32 and so gets the double-size file.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const bool disabled = HasDisabledFile(mode);
        return FileIcon(disabled, NeedsDoubleSize(size)).actualSize(size, disabled ? QIcon::Normal : mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        // The files describe the Off state and the normal and disabled looks; other combinations
        // report no sizes of their own.
        if (state != QIcon::Off || (mode != QIcon::Normal && mode != QIcon::Disabled)) return {};
        QList<QSize> sizes{BaseSize()};
        const QString& twice = HasDisabledFile(mode) ? files_.disabled2x : files_.normal2x;
        if (!twice.isEmpty()) sizes << QImageReader(twice).size();
        return sizes;
    }

    bool isNull() override { return !QFile::exists(files_.normal); }

    QString key() const override { return QStringLiteral("LazyFileIconEngine"); }

    QIconEngine* clone() const override { return new LazyFileIconEngine(*this); }

private:
    // The disabled file is the disabled look itself, which Qt must not grey again;
    // without one, Qt greys the plain picture.
    bool HasDisabledFile(QIcon::Mode mode) const { return mode == QIcon::Disabled && !files_.disabled.isEmpty(); }

    // The size of the plain picture, read from its header without decoding it.
    QSize BaseSize() {
        // A default QSize is invalid, which marks it as not read yet. A file that cannot be read
        // leaves it invalid, so the next call tries again.
        if (!baseSize_.isValid()) baseSize_ = QImageReader(files_.normal).size();
        return baseSize_;
    }

    // One larger side is enough: for a 16x16 picture, 16x16 takes the plain file and 17x16 the
    // double one.
    bool NeedsDoubleSize(const QSize& size) {
        const QSize base = BaseSize();
        return size.width() > base.width() || size.height() > base.height();
    }

    const QIcon& FileIcon(bool disabled, bool twice) {
        // The entry is created empty and filled just below, once for each pair of flags. The
        // returned reference stays valid because a std::map does not move its entries when others
        // are added.
        auto [at, isNew] = loaded_.try_emplace({disabled, twice});
        if (isNew) {
            const QString& chosen = disabled ? (twice ? files_.disabled2x : files_.disabled)
                                             : (twice ? files_.normal2x : files_.normal);
            // Without a double-size file, the plain one of the same look is used and not enlarged
            // beyond its size by QIcon.
            const QString& plain = disabled ? files_.disabled : files_.normal;
            at->second.addFile(chosen.isEmpty() ? plain : chosen);
        }
        return at->second;
    }

    IconFiles files_;
    QSize baseSize_;
    std::map<std::pair<bool, bool>, QIcon> loaded_;
};

}  // namespace

// The QIcon takes ownership of the engine.
QIcon LazyFileIcon(const IconFiles& files) { return QIcon(new LazyFileIconEngine(files)); }
