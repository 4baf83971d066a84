#pragma once
// The window "List of MIDI events": every generated event as a row of six columns, the row of the
// event being played selected while the player runs.
#include <QWidget>

class QLabel;
class QProgressBar;
class QTableView;
class TEvent_List_Model;
class TMIDI_Container;

class TEvent_List_Window : public QWidget {
    Q_OBJECT
public:
    // events belongs to the workspace and outlives the window.
    explicit TEvent_List_Window(TMIDI_Container& events, QWidget* parent = nullptr);

    // Shows the list when it changed since it was last shown.
    void fill_view();
    // Puts row i in view and selects it, while the window is visible.
    void show_event(int i);

    QTableView& table() { return *table_; }
    QProgressBar& progress() { return *progress_; }
    QString note_text() const;
    int row_count() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TMIDI_Container& events_;
    TEvent_List_Model* model_ = nullptr;
    QTableView* table_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* note_ = nullptr;
    bool filling_ = false;
    bool fill_again_ = false;
};
