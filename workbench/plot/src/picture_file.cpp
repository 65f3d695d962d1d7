// The desktop tool's pictures written as SVG or PNG files, each whole or
// not at all: the PNG rendered from the SVG by Qt Svg.

#include "picture_writer.hpp"

#include "textio/translation.hpp"

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>

#include <array>
#include <functional>
#include <memory>

namespace workbench_plot {

namespace {

// The toolkit's own remarks while it renders (a missing runtime folder of the
// offscreen platform, say) are not the tool's output: they are held back for
// the drawing, and every real failure is reported by the file's own checks.
class quiet_toolkit {
public:
    quiet_toolkit() : previous_(qInstallMessageHandler(&discard)) {}
    quiet_toolkit(const quiet_toolkit&) = delete;
    quiet_toolkit& operator=(const quiet_toolkit&) = delete;
    ~quiet_toolkit() { qInstallMessageHandler(previous_); }

private:
    static void discard(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& /*message*/) {}
    QtMessageHandler previous_;
};

// Rendering text needs a GUI application.  When the caller runs none, one is
// started on the offscreen platform for the rendering and ended after it.
class offscreen_application {
public:
    offscreen_application()
    {
        if (QGuiApplication::instance() == nullptr) {
            application_ = std::make_unique<QGuiApplication>(argc_, arguments_.data());
        }
    }

private:
    std::array<char, 13> name_{"critical-tau"};
    std::array<char, 10> platform_option_{"-platform"};
    std::array<char, 10> platform_{"offscreen"};
    std::array<char*, 4> arguments_{name_.data(), platform_option_.data(), platform_.data(), nullptr};
    int argc_ = 3;
    std::unique_ptr<QGuiApplication> application_;
};

QString file_name(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Qt Svg takes the charts' list of fonts for one font's name: the fonts of
// the list stand in for it, the first one found drawing.
void substitute_font_list()
{
    const QString list = QString::fromUtf8(workbench_svg::font_family);
    QStringList families = list.split(QLatin1Char(','));
    for (QString& family : families) {
        family = family.trimmed();
    }
    QFont::insertSubstitutions(list, families);
}

// The SVG rendered at its own size on white.
void write_png(QSaveFile& file, const std::string& svg)
{
    substitute_font_list();
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    if (!renderer.isValid()) {
        throw picture_error(textio::tr("cannot encode the PNG picture"));
    }
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        renderer.render(&painter);
    }
    if (!image.save(&file, "PNG")) {
        throw picture_error(textio::tr("cannot encode the PNG picture"));
    }
}

void write_svg(QSaveFile& file, const std::string& svg)
{
    // A short write shows in commit() through the file's error state.
    file.write(svg.data(), static_cast<qint64>(svg.size()));
}

}  // namespace

namespace detail {

void write_picture_file(const std::filesystem::path& path, picture_kind kind, const std::function<std::string()>& draw)
{
    const std::string svg = draw();
    const quiet_toolkit quiet;
    // QSaveFile writes beside the file and renames only on commit: a failed
    // drawing leaves an existing file as it was.
    QSaveFile file(file_name(path));
    if (!file.open(QIODevice::WriteOnly)) {
        throw picture_error(
            textio::tr_format("{}: cannot be written ({})", path.string(), file.errorString().toStdString()));
    }
    if (kind == picture_kind::svg) {
        write_svg(file, svg);
    } else {
        const offscreen_application application;
        write_png(file, svg);
    }
    if (!file.commit()) {
        throw picture_error(
            textio::tr_format("{}: cannot be written ({})", path.string(), file.errorString().toStdString()));
    }
}

}  // namespace detail

}  // namespace workbench_plot
