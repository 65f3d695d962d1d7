/*
 * A scroll area that shows the shared console picture. It paints under the drawing lock, either
 * the part at the current offset or the whole image stretched to the viewport when size-to-fit is
 * on. A console_viewport holds the offset and is kept in step with the scroll bars in both
 * directions. Keys are tried in order as scrolling keys, then Escape, then the Ctrl+S, Ctrl+Q and
 * Ctrl+C window commands, and last as a character turned into a cp1252 byte by character_of. While
 * selection mode is on, left-button drags select whole cells.
 */
#include "dialogue_window/ConsoleView.hpp"

#include "dialogue_window/console_picture.hpp"
#include "records/cp1252.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace dialogue_window {

using dialogue_grid::cell_position;

namespace {

// Keys outside this list give nullopt, which lets keyPressEvent go on to the other kinds of key.
std::optional<scroll_key> scroll_key_of(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return scroll_key::left;
    case Qt::Key_Right:
        return scroll_key::right;
    case Qt::Key_Up:
        return scroll_key::up;
    case Qt::Key_Down:
        return scroll_key::down;
    case Qt::Key_PageUp:
        return scroll_key::page_up;
    case Qt::Key_PageDown:
        return scroll_key::page_down;
    case Qt::Key_Home:
        return scroll_key::home;
    case Qt::Key_End:
        return scroll_key::end;
    default:
        return std::nullopt;
    }
}

}  // namespace

ConsoleView::ConsoleView(picture_access picture, QWidget* parent)
    : QAbstractScrollArea(parent), picture_(picture), viewport_model_(cell_width, cell_height)
{
    // With the bars always shown, the viewport's size does not change when their ranges do.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel it is asked for, so the toolkit need not clear the background
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One arrow click on a scroll bar moves by one cell.
    horizontalScrollBar()->setSingleStep(cell_width);
    verticalScrollBar()->setSingleStep(cell_height);
    update_scroll_bars();
}

void ConsoleView::update_scroll_bars()
{
    const QSize view = viewport()->size();
    // In size-to-fit, set_sizes is given the view size for the picture as well, since the whole
    // picture is then drawn stretched into the view.
    const QSize picture = size_to_fit_ ? view : picture_.image->size();
    viewport_model_.set_sizes(picture.width(), picture.height(), view.width(), view.height());
    horizontalScrollBar()->setRange(0, viewport_model_.max_x());
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, viewport_model_.max_y());
    verticalScrollBar()->setPageStep(view.height());
    // The offset is copied before setting the bars. Each setValue calls scrollContentsBy, which
    // reads both bars back into the model, so the horizontal call would otherwise overwrite y with
    // the vertical bar's old value.
    const view_offset wanted = viewport_model_.offset();
    horizontalScrollBar()->setValue(wanted.x);
    verticalScrollBar()->setValue(wanted.y);
}

void ConsoleView::scroll_view_to(view_offset offset)
{
    viewport_model_.scroll_to(offset);
    // Each scroll bar reports back through scrollContentsBy: set both from a copy.
    const view_offset wanted = viewport_model_.offset();
    horizontalScrollBar()->setValue(wanted.x);
    verticalScrollBar()->setValue(wanted.y);
    viewport()->update();
}

void ConsoleView::set_size_to_fit(bool on)
{
    size_to_fit_ = on;
    update_scroll_bars();
    viewport()->update();
}

void ConsoleView::set_selection(std::optional<QRect> cells)
{
    selection_ = cells;
    viewport()->update();
}

QRect ConsoleView::to_view(QRect picture_area) const
{
    // A stretched picture has no fixed mapping from picture pixels to view pixels, so any change
    // repaints the whole view.
    if (size_to_fit_) {
        return viewport()->rect();
    }
    // A picture area at (800, 160) seen from offset (640, 96) is repainted at (160, 64) in the
    // view.
    return picture_area.translated(-viewport_model_.offset().x, -viewport_model_.offset().y);
}

void ConsoleView::picture_changed(QRect area)
{
    viewport()->update(to_view(area));
}

void ConsoleView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    {
        std::lock_guard drawing(*picture_.drawing_lock);
        if (size_to_fit_) {
            painter.drawImage(viewport()->rect(), *picture_.image);
        } else {
            const QRect wanted = event->rect();
            const QRect source = wanted.translated(viewport_model_.offset().x, viewport_model_.offset().y);
            // The dark fill shows wherever the view reaches past the picture's edge, where
            // drawImage has no source pixels to draw.
            painter.fillRect(wanted, palette().color(QPalette::Dark));
            painter.drawImage(wanted.topLeft(), *picture_.image, source);
        }
    }
    if (selection_ && !size_to_fit_) {
        // A selection holds columns in x and rows in y, both counted from 1. Columns 3 to 5 on
        // rows 2 to 4 give width 3, and the pixel area is the union of row 2's and row 4's
        // three-cell rectangles.
        const QRect cells = selection_->normalized();
        const QRect area = console_picture::cell_rect({cells.top(), cells.left()}, cells.width())
                               .united(console_picture::cell_rect({cells.bottom(), cells.left()}, cells.width()));
        // XOR with white inverts the colours already painted under the selection.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(to_view(area), Qt::white);
    }
}

void ConsoleView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_bars();
}

void ConsoleView::scrollContentsBy(int, int)
{
    viewport_model_.scroll_to({horizontalScrollBar()->value(), verticalScrollBar()->value()});
    viewport()->update();
}

bool ConsoleView::focusNextPrevChild(bool)
{
    // Tab is a character of the typed line, not a focus move.
    return false;
}

std::optional<char> ConsoleView::character_of(const QKeyEvent& event, bool& refused) const
{
    refused = false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return '\r';
    case Qt::Key_Backspace:
        return '\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return '\t';
    default:
        break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Control with a letter gives its control code (Ctrl+Z is code 26).
    if ((modifiers & Qt::ControlModifier) != 0 && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return static_cast<char>(event.key() - Qt::Key_A + 1);
    }
    // Alt with a key is a menu key, and the keys of the function-key block
    // (Delete, Insert, the modifiers themselves...) have no character, even
    // where the desktop hands one over with them (Delete brings 0x7F).
    if ((modifiers & Qt::AltModifier) != 0 && (modifiers & Qt::ControlModifier) == 0) {
        return std::nullopt;
    }
    // Qt's codes from Key_Escape upward name keys without a character. Key_unknown is let through
    // so that its text can still be used.
    if (event.key() >= Qt::Key_Escape && event.key() != Qt::Key_unknown) {
        return std::nullopt;
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const auto code_point = text.toUcs4();
    // Text of more than one code point cannot become a single byte, so it is refused.
    if (code_point.size() != 1) {
        refused = true;
        return std::nullopt;
    }
    const auto byte = records::unicode_to_cp1252(code_point.front());
    if (!byte) {
        refused = true;
        return std::nullopt;
    }
    return static_cast<char>(*byte);
}

void ConsoleView::keyPressEvent(QKeyEvent* event)
{
    if (const auto key = scroll_key_of(event->key())) {
        // Scrolling keys move the view whether or not Control is held, and they never reach the
        // typed line.
        if (viewport_model_.apply_key(*key, (event->modifiers() & Qt::ControlModifier) != 0)) {
            scroll_view_to(viewport_model_.offset());
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // selecting_ is read before the signal because the connected handler runs at once and may
        // change it. Only when no selection was under way does Esc also go to the line, as code
        // 27.
        const bool was_selecting = selecting_;
        emit escape_pressed();
        if (!was_selecting) {
            emit character_typed('\x1b');
        }
        event->accept();
        return;
    }
    if ((event->modifiers() & Qt::ControlModifier) != 0) {
        switch (event->key()) {
        case Qt::Key_S:
            emit pause_key_pressed();
            return;
        case Qt::Key_Q:
            emit resume_key_pressed();
            return;
        case Qt::Key_C:
            emit exit_key_pressed();
            return;
        default:
            break;
        }
    }
    bool refused = false;
    const auto character = character_of(*event, refused);
    if (character) {
        emit character_typed(*character);
    } else if (refused) {
        emit character_refused();
    }
    event->accept();
}

cell_position ConsoleView::cell_at(QPoint view_point) const
{
    const int x = view_point.x() + viewport_model_.offset().x;
    const int y = view_point.y() + viewport_model_.offset().y;
    // View point (20, 40) at offset (0, 32) gives y = 72, row 72 / 16 + 1 = 5, and column 20 / 8 +
    // 1 = 3. Both are clamped to the grid.
    return {std::clamp(y / cell_height + 1, 1, picture_.rows), std::clamp(x / cell_width + 1, 1, picture_.columns)};
}

void ConsoleView::mousePressEvent(QMouseEvent* event)
{
    // Selecting is left off in size-to-fit because cell_at assumes unscaled picture pixels.
    if (!selecting_ || event->button() != Qt::LeftButton || size_to_fit_) {
        return;
    }
    selection_anchor_ = cell_at(event->position().toPoint());
    set_selection(QRect(QPoint(selection_anchor_.column, selection_anchor_.row),
                        QPoint(selection_anchor_.column, selection_anchor_.row)));
}

void ConsoleView::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_ || (event->buttons() & Qt::LeftButton) == 0 || size_to_fit_) {
        return;
    }
    const auto cell = cell_at(event->position().toPoint());
    // The anchor cell stays fixed. Normalizing keeps the rectangle's width and height positive
    // when the drag goes up or to the left.
    set_selection(
        QRect(QPoint(selection_anchor_.column, selection_anchor_.row), QPoint(cell.column, cell.row)).normalized());
}

}  // namespace dialogue_window
