#pragma once
// The help window: the user guide's Markdown pages shown by Qt, with the contents, a search over every
// page, Back and Forward, and the page on how to use the help itself.
#include "Help_Pages.h"

#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

class THelp_Window : public QWidget {
    Q_OBJECT
public:
    // guide_dir: the folder of the guide's pages (program folder + "guide/").
    explicit THelp_Window(std::string guide_dir, QWidget* parent = nullptr);

    void show_contents();
    // The search page, with the words given (none: an empty search field).
    void show_search(const std::string& words = {});
    void show_how_to();
    // The page about the window in front (its object name); the contents for any other.
    void show_for(const std::string& window_name);
    void show_page(const std::string& file);

    // The page shown now ("channels.md"), for tests.
    std::string current_page() const;
    QListWidget& search_results() { return *results_; }
    QListWidget& contents() { return *contents_; }
    QTextBrowser& browser() { return *browser_; }

private:
    void run_search();
    void present();

    std::string guide_dir_;
    std::vector<THelp_Page> pages_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* query_ = nullptr;
    QListWidget* results_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};
