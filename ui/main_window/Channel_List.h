#pragma once
// The 16 MIDI channels beside the vector list: name, the notes' vector, the play flag as a check box
// and the instrument. A click makes a channel current, the box switches its play flag, a double-click
// opens the channel editor.
#include <QTreeWidget>

class TMain;

class TChannel_List : public QTreeWidget {
public:
    TChannel_List(TMain& window, QWidget* parent);

    // The row of channel 1..16 as the composition and the player have it.
    void update_row(int channel);

private:
    void row_clicked(QTreeWidgetItem* item);
    void check_changed(QTreeWidgetItem* item);
    void current_changed(QTreeWidgetItem* item);
    int channel_of(QTreeWidgetItem* item) const { return indexOfTopLevelItem(item) + 1; }

    TMain& window_;
    bool updating_ = false;
};
