#pragma once
// The event list as a table for a view: rows are made when the view asks for them, so a long list
// costs nothing until it is scrolled to. The list belongs to the workspace and outlives the model.
#include <QAbstractTableModel>

class TMIDI_Container;

class TEvent_List_Model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TEvent_List_Model(const TMIDI_Container& events, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // No rows; then rows 0..count-1 appear (count only grows until the next clear).
    void clear_rows();
    void show_rows(int count);

private:
    const TMIDI_Container& events_;
    int rows_ = 0;
};
