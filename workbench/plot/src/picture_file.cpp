#include "workbench_plot/pictures.hpp"

#include "painters.hpp"
#include "workbench/translation.hpp"

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QSvgGenerator>

#include <array>
#include <functional>
#include <memory>

namespace workbench_plot {

namespace {

using paint_function = std::function<void(QPainter&, const QSize&)>;

// The toolkit's own remarks while it draws (a missing runtime folder of the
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

// Fonts need a GUI application.  When the caller runs none, one is started
// on the offscreen platform for the drawing and ended after it.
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

void paint_svg(QSaveFile& file, const QSize& size, const std::string& title, const paint_function& paint)
{
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QString::fromStdString(title));
    QPainter painter;
    if (!painter.begin(&generator)) {
        throw picture_error(workbench::tr("cannot start drawing the SVG picture"));
    }
    paint(painter, size);
    painter.end();
}

void paint_png(QSaveFile& file, const QSize& size, const paint_function& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paint(painter, size);
    }
    if (!image.save(&file, "PNG")) {
        throw picture_error(workbench::tr("cannot encode the PNG picture"));
    }
}

void write_picture(const std::filesystem::path& path, const QSize& size, const std::string& title,
                   const paint_function& paint)
{
    const std::optional<picture_kind> kind = picture_kind_of(path);
    if (!kind) {
        throw picture_error(path.string() + workbench::tr(": a picture's name ends in .svg or .png"));
    }
    const quiet_toolkit quiet;
    const offscreen_application application;
    // QSaveFile writes beside the file and renames only on commit: a failed
    // drawing leaves an existing file as it was.
    QSaveFile file(file_name(path));
    if (!file.open(QIODevice::WriteOnly)) {
        throw picture_error(
            workbench::tr_format("{}: cannot be written ({})", path.string(), file.errorString().toStdString()));
    }
    if (*kind == picture_kind::svg) {
        paint_svg(file, size, title, paint);
    } else {
        paint_png(file, size, paint);
    }
    if (!file.commit()) {
        throw picture_error(
            workbench::tr_format("{}: cannot be written ({})", path.string(), file.errorString().toStdString()));
    }
}

}  // namespace

std::optional<picture_kind> picture_kind_of(const std::filesystem::path& path)
{
    const QString extension = QString::fromStdString(path.extension().string()).toLower();
    if (extension == QLatin1String(".svg")) {
        return picture_kind::svg;
    }
    if (extension == QLatin1String(".png")) {
        return picture_kind::png;
    }
    return std::nullopt;
}

void write_bar_chart(const std::filesystem::path& path, const workbench::bar_chart& chart)
{
    write_picture(path, detail::bar_chart_size(chart), chart.title,
                  [&](QPainter& painter, const QSize& size) { detail::paint_bar_chart(painter, size, chart); });
}

void write_curve_chart(const std::filesystem::path& path, const workbench::curve_chart& chart)
{
    write_picture(path, detail::curve_chart_size(chart), chart.title,
                  [&](QPainter& painter, const QSize& size) { detail::paint_curve_chart(painter, size, chart); });
}

void write_network_chart(const std::filesystem::path& path, const workbench::network_chart& chart)
{
    write_picture(path, detail::network_chart_size(chart), chart.title,
                  [&](QPainter& painter, const QSize& size) { detail::paint_network_chart(painter, size, chart); });
}

}  // namespace workbench_plot
