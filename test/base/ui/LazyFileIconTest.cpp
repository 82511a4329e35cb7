#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "base/ui/LazyFileIcon.h"

namespace {

QString WritePicture(const QTemporaryDir& dir, const QString& name, int side, QColor color) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return path;
}

QColor CentreOf(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(LazyFileIcon, EachModeAndScaleDrawsItsOwnFileReadOnlyWhenDrawn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const IconFiles files{dir.filePath("a.png"), dir.filePath("a@2x.png"), dir.filePath("a_disabled.png"),
                          dir.filePath("a_disabled@2x.png")};
    // Made before any file exists: nothing may be read until a pixmap is asked for.
    const QIcon icon = LazyFileIcon(files);
    WritePicture(dir, "a.png", 32, Qt::red);
    WritePicture(dir, "a@2x.png", 64, Qt::green);
    WritePicture(dir, "a_disabled.png", 32, Qt::blue);
    WritePicture(dir, "a_disabled@2x.png", 64, Qt::yellow);

    struct Case {
        qreal scale;
        QIcon::Mode mode;
        int side;
        QColor colour;
    };
    const Case cases[] = {
        {1.0, QIcon::Normal, 32, Qt::red},     {2.0, QIcon::Normal, 64, Qt::green},
        {1.0, QIcon::Disabled, 32, Qt::blue},  {2.0, QIcon::Disabled, 64, Qt::yellow},
        {1.0, QIcon::Active, 32, Qt::red},     {1.5, QIcon::Normal, 48, Qt::green},
    };
    for (const Case& c : cases) {
        const QPixmap pixmap = icon.pixmap(QSize(32, 32), c.scale, c.mode);
        EXPECT_EQ(pixmap.size(), QSize(c.side, c.side)) << c.scale << " mode " << c.mode;
        EXPECT_EQ(CentreOf(pixmap), c.colour) << c.scale << " mode " << c.mode;
    }
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(QIcon::Disabled), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
}

TEST(LazyFileIcon, WithoutDisabledFilesQtGreysThePlainPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plain = WritePicture(dir, "b.png", 32, Qt::red);
    const QIcon icon = LazyFileIcon({plain, {}, {}, {}});
    const QColor disabled = CentreOf(icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled));
    EXPECT_NE(disabled, QColor(Qt::red));
    EXPECT_EQ(disabled.red(), disabled.green());  // grey
    // Asked for twice the size without a double-size file, the plain picture is all there is.
    EXPECT_EQ(icon.pixmap(QSize(32, 32), 2.0).size(), QSize(32, 32));
    EXPECT_TRUE(LazyFileIcon({dir.filePath("missing.png"), {}, {}, {}}).isNull());
}

}  // namespace
