/*
 * Shows the event list in a table and fills it in chunks, letting the program handle its events
 * after each chunk. That makes fill_view reentrant: a call arriving meanwhile only leaves a flag,
 * and the running call starts over. The container's changed flag decides whether there is anything
 * to fill, so showing an unchanged list again keeps its rows. Hiding the window is reported to the
 * rest of the program by a posted message.
 */
#include "Event_List_Window.h"

#include "Event_List_Model.h"
#include "Event_List_Rows.h"
#include "MIDI_Container.h"
#include "MIDI_Event_Rows.h"
#include "User_Interface.h"
#include "Window_Messages.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TEvent_List_Window::TEvent_List_Window(TMIDI_Container& events, QWidget* parent)
    : QWidget(parent, Qt::Window), events_(events) {
    setObjectName("MIDI_Container");
    setWindowTitle(event_list_caption);
    resize(480, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    model_ = new TEvent_List_Model(events_, this);
    table_ = new QTableView(this);
    table_->setObjectName("Event_View");
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Rows of one height need no measuring, which keeps long lists quick to open and scroll.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    const int digit = table_->fontMetrics().horizontalAdvance("0");
    // The first five columns get nine digits each; the last one, the text, stretches over what
    // remains.
    for (int column = 0; column < 5; ++column)
        table_->setColumnWidth(column, digit * 9);
    layout->addWidget(table_, 1);

    note_ = new QLabel(this);
    note_->setObjectName("Row_Note");
    note_->setWordWrap(true);
    note_->hide();
    layout->addWidget(note_);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("Progress_Bar");
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(12);
    progress_->setValue(0);
    layout->addWidget(progress_);
}

QString TEvent_List_Window::note_text() const {
    return note_->text();
}

int TEvent_List_Window::row_count() const {
    // Counts the rows filled in so far, which during a fill are fewer than the list will have.
    return model_->rowCount();
}

void TEvent_List_Window::fill_view() {
    if (filling_) {
        // A generation ran while the window breathed: start over once this pass returns.
        fill_again_ = true;
        return;
    }
    filling_ = true;
    do {
        fill_again_ = false;
        if (!events_.changed()) break;
        // Cleared before the fill and not after it, so that a change flagged while events are
        // processed below is still seen by the next pass.
        events_.clear_changed();
        model_->clear_rows();
        const int count = events_.count();
        const int rows = shown_event_rows(count);
        const QString note = QString::fromStdString(event_rows_note(count));
        note_->setText(note);
        note_->setVisible(!note.isEmpty());
        // The end lies one past the count, so that an empty list gives 0 to 1: a range of 0 to 0
        // would turn the bar into a busy indicator.
        progress_->setRange(0, count + 1);
        // 5000 events appear as 2048, 4096 and 5000 rows. A nested call sets fill_again_, which
        // ends the pass after the current chunk, because its count may be out of date.
        for (int shown = 0; shown < rows && !fill_again_;) {
            shown = std::min(rows, shown + event_list_fill_chunk);
            model_->show_rows(shown);
            progress_->setValue(shown);
            process_events();
        }
        progress_->setValue(0);
    } while (fill_again_);
    filling_ = false;
}

void TEvent_List_Window::show_event(int i) {
    // The bound is the model's row count, so an event whose row has not been filled in yet is
    // passed over.
    if (!isVisible() || i < 0 || i >= model_->rowCount()) return;
    const QModelIndex index = model_->index(i, 0);
    table_->selectRow(i);
    table_->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TEvent_List_Window::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored; the
    // program did not ask for it and nothing is refilled.
    if (event->spontaneous()) return;
    // The window appears first, then fills.
    process_events();
    fill_view();
}

void TEvent_List_Window::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimizing arrives as a spontaneous hide and posts nothing; closing the window or hiding it
    // from the program does.
    if (!event->spontaneous()) post_message(msg_event_list_hidden);
}
