/*
 * Shows sixteen fixed rows of channel state and passes the user's changes back. update_row reads
 * the composition and the player into one row; the signal handlers go the other way, setting the
 * current channel or sending a channel on or off message to the workspace. updating_ is set while
 * update_row writes, so that its own changes aren't taken for the user's. A row's index plus one
 * is its channel number, so the rows must not be sorted, removed or preceded by others.
 */
#include "Channel_List.h"

#include "Main_Window.h"
#include "Patch_Names.h"
#include "Window_Messages.h"

#include <QHeaderView>

namespace {

// "%s (X)", "%s (Y)", "%s (Z)"
std::string music_from(const TMIDI_Channel& channel) {
    const TMIDI_Aspect& notes = channel.aspect(aspect_notes);
    if (!notes.vector()) return "None";
    static const char* const suffix[3] = {" (X)", " (Y)", " (Z)"};
    int d = notes.dimension();
    // Dimension 1 of a vector named "Sine" gives "Sine (Y)"; a dimension outside 0 to 2 gives the
    // bare name.
    return notes.vector()->get_name() + (d >= 0 && d <= 2 ? suffix[d] : "");
}

} // namespace

TChannel_List::TChannel_List(TMain& window, QWidget* parent) : QTreeWidget(parent), window_(window) {
    setObjectName("MIDI_Channels");
    setColumnCount(4);
    setHeaderLabels({"Channel", "Music from", "Play", "Instrument"});
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(true);
    const int widths[4] = {70, 110, 40, 160};
    for (int i = 0; i < 4; ++i)
        setColumnWidth(i, widths[i]);
    for (int c = 1; c <= 16; ++c) {
        auto* row = new QTreeWidgetItem(this, QStringList{QString::number(c), "No", "Yes", " "});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Checked);
    }
    // Connected after the rows are filled, because setting their check boxes emits itemChanged and
    // the handler would reach into the workspace during construction.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { row_clicked(item); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { check_changed(item); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { current_changed(item); });
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { window_.request(TWindow::channel_editor, channel_of(item)); });
}

void TChannel_List::update_row(int channel) {
    if (channel < 1 || channel > 16) return;
    TWorkspace& ws = window_.workspace();
    const TMIDI_Channel& c = ws.composition().channel(channel);
    const bool on = ws.player().channel_on(channel);
    QTreeWidgetItem* row = topLevelItem(channel - 1);
    // setText and setCheckState emit itemChanged and setCurrentItem emits currentItemChanged, all
    // before they return; check_changed and current_changed must ignore these.
    updating_ = true;
    row->setText(0, QString::fromStdString(c.channel_name()));
    row->setText(1, QString::fromStdString(music_from(c)));
    row->setText(2, on ? "Yes" : "No");
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    // The mask keeps the index within 0 to 127: a patch of 130 would read entry 2.
    row->setText(3, QString::fromStdString(patch_names()[c.patch() & 0x7F]));
    // The selection follows the composition's current channel, which need not be the channel whose
    // row is updated.
    QTreeWidgetItem* current = topLevelItem(ws.composition().current_channel() - 1);
    if (currentItem() != current) setCurrentItem(current);
    updating_ = false;
}

void TChannel_List::row_clicked(QTreeWidgetItem* item) {
    const int channel = channel_of(item);
    if (channel < 1) return;
    TWorkspace& ws = window_.workspace();
    ws.composition().set_current_channel(channel);
    const bool on = item->checkState(0) == Qt::Checked;
    // The box is compared with the player, so if check_changed has already switched the channel
    // for this click, no second message goes out.
    if (on != ws.player().channel_on(channel))
        ws.handle_message({on ? msg_channel_on : msg_channel_off, channel, 0});
    window_.update_channel_row(channel);
}

void TChannel_List::check_changed(QTreeWidgetItem* item) {
    if (updating_) return;
    const int channel = channel_of(item);
    const bool on = item->checkState(0) == Qt::Checked;
    TWorkspace& ws = window_.workspace();
    // itemChanged reports changes of text as well as of the box; only a box that differs from the
    // player's state leads to a message.
    if (channel >= 1 && on != ws.player().channel_on(channel))
        ws.handle_message({on ? msg_channel_on : msg_channel_off, channel, 0});
}

void TChannel_List::current_changed(QTreeWidgetItem* item) {
    // Handles moves by keyboard, which come without a click. The item is null when no row is
    // current.
    if (updating_ || !item) return;
    const int channel = channel_of(item);
    // The composition must be told first, since update_row puts the selection back on the
    // composition's current channel.
    window_.workspace().composition().set_current_channel(channel);
    window_.update_channel_row(channel);
}
