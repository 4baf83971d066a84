#pragma once
// The start-up wizard: three ways to hear music at once (an existing piece, any file as a melody, one
// track from a generator). Its rules live in TWizard_Flow; this window shows them and carries out Play
// on the workspace.
#include "Vector_List.h"
#include "Wizard_Flow.h"

#include <QDialog>
#include <QToolButton>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QTreeView;
class TGlobal;
class TVector;
class TVector_Choice;
class TVector_View;
class TWorkspace;

// Step 3's drop target: takes a vector dragged from the wizard's list (by its name).
class TWizard_Notes_Button : public QToolButton {
    Q_OBJECT
public:
    explicit TWizard_Notes_Button(QWidget* parent = nullptr);
signals:
    void vector_dropped(const QString& name);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class TWizard : public QDialog {
    Q_OBJECT
public:
    TWizard(TWorkspace& workspace, QWidget* parent = nullptr);
    ~TWizard() override;

    // Shown at start-up when the settings say so and no project was named on the command line.
    void start_up(bool project_named);
    // The wizard button and "play &wizard".
    void open_wizard();

    const TWizard_Flow& flow() const { return flow_; }
    // For tests and the window's own widgets.
    QPushButton* button_back() const { return back_; }
    QPushButton* button_next() const { return next_; }
    QPushButton* button_play() const { return play_; }
    QPushButton* button_cancel() const { return cancel_; }
    QCheckBox* check_noshow() const { return noshow_; }
    QRadioButton* radio(TWizard_Choice choice) const;
    QRadioButton* channel_radio(int channel) const { return channel_radios_[channel - 1]; }
    QTreeView* directory_tree(TWizard_Page page) const;
    QListWidget* file_list(TWizard_Page page) const;
    TVector_View& vector_list() { return *vector_view_; }
    TVector_Choice& palette() { return *palette_; }
    TWizard_Notes_Button& notes_button() { return *notes_button_; }
    QTextEdit& help_text() { return *help_; }
    // The folder a directory tree shows; "?" when nothing is selected.
    std::string selected_folder(TWizard_Page page) const;
    void select_folder(TWizard_Page page, const std::string& folder);

    // Drops a vector of the wizard's list on the Notes button, as a drag does.
    void drop_on_notes(const std::string& name);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* build_start_page();
    QWidget* build_file_page(TWizard_Page page, const char* caption);
    QWidget* build_channel_page();
    QWidget* build_palette_page();
    QWidget* build_notes_page();
    void show_state();
    void load_help(const std::string& key);
    void fill_files(TWizard_Page page);
    void file_clicked(TWizard_Page page);
    void list_rebuilt();
    void reset();
    void cancel();
    void play();
    void play_project();
    void play_other_file();
    void play_created_track();
    void bind_and_play(TVector* vector);
    void remember_existing_vectors();
    std::string examples_folder() const;

    TWorkspace& workspace_;
    TGlobal& settings_;
    TWizard_Flow flow_;
    TVector_List list_;
    TVector* created_ = nullptr;
    std::string created_name_;
    // Vectors the piece had before the wizard's palette made any: the wizard's list leaves them out.
    std::set<std::pair<const TVector*, std::string>> existing_;

    QLabel* picture_ = nullptr;
    TVector_View* vector_view_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QTextEdit* help_ = nullptr;
    QPushButton *cancel_ = nullptr, *back_ = nullptr, *next_ = nullptr, *play_ = nullptr;
    QRadioButton *radio_vlt_ = nullptr, *radio_other_ = nullptr, *radio_track_ = nullptr;
    QCheckBox* noshow_ = nullptr;
    std::array<QRadioButton*, 16> channel_radios_{};
    QFileSystemModel* folders_ = nullptr;
    QTreeView *tree_vlt_ = nullptr, *tree_other_ = nullptr;
    QListWidget *list_vlt_ = nullptr, *list_other_ = nullptr;
    TVector_Choice* palette_ = nullptr;
    TWizard_Notes_Button* notes_button_ = nullptr;
};
