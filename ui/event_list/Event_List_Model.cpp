/*
 * Serves the generated events to a table view cell by cell, formatting an event when one of its
 * cells is asked for. The number of rows is the model's own and not the container's: its owner
 * clears it, then raises it in steps, and each change is announced to the view.
 */
#include "Event_List_Model.h"

#include "MIDI_Container.h"
#include "MIDI_Event_Rows.h"

TEvent_List_Model::TEvent_List_Model(const TMIDI_Container& events, QObject* parent)
    : QAbstractTableModel(parent), events_(events) {}

int TEvent_List_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TEvent_List_Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(event_list_columns.size());
}

QVariant TEvent_List_Model::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    // The list may have been regenerated while the view still shows the old rows.
    const TMIDI_Event* event = events_.event_at(index.row());
    if (!event) return {};
    // The whole event is formatted for one cell, and the column picks from six pointers, so
    // event_list_columns must not name more than six.
    const TEvent_Row row = event_row(*event);
    const std::string* cells[] = {&row.time, &row.channel, &row.event, &row.byte1, &row.byte2, &row.text};
    return QString::fromStdString(*cells[index.column()]);
}

QVariant TEvent_List_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section;
    if (section < 0 || section >= columnCount()) return {};
    return QString(event_list_columns[static_cast<size_t>(section)]);
}

void TEvent_List_Model::clear_rows() {
    beginResetModel();
    rows_ = 0;
    endResetModel();
}

void TEvent_List_Model::show_rows(int count) {
    if (count <= rows_) return;
    // Qt wants the last new row inclusive: going from 2048 to 4096 announces rows 2048 to 4095. A
    // count that adds no row has returned above, since an empty range must not be announced.
    beginInsertRows({}, rows_, count - 1);
    rows_ = count;
    endInsertRows();
}
