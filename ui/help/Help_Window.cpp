/*
 * Reads all pages once in the constructor, then shows a tabbed panel of contents and search beside
 * a browser. List rows carry their file name as item data, and rows, toolbar items and the lookup
 * by window name all end in show_page, which checks the file and sets the browser's source; Back
 * and Forward use the browser's own history. The search runs on the copy in pages_ while the
 * browser loads from disk, so a page changed later is still searched in its old form. File names
 * are appended to guide_dir_ as they are, so it must end with a separator.
 */
#include "Help_Window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}
// The visible text of a row is a title, or a title and a line, so the file name to open is kept
// under this role.
constexpr int file_role = Qt::UserRole;

} // namespace

// pages_ is read from guide_dir_, not from the moved-from parameter. This needs guide_dir_
// declared before pages_, because members are initialised in the order of their declaration.
THelp_Window::THelp_Window(std::string guide_dir, QWidget* parent)
    : QWidget(parent, Qt::Window), guide_dir_(std::move(guide_dir)), pages_(read_help_pages(guide_dir_)) {
    setObjectName("Help_Window");
    setWindowTitle("Velutone Help");
    resize(820, 600);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("Help_Browser");
    browser_->setOpenExternalLinks(true);
    browser_->setSearchPaths({text(guide_dir_)});

    contents_ = new QListWidget(this);
    contents_->setObjectName("Help_Contents");
    contents_->setWordWrap(true);
    // Without an index page in the folder the contents list stays empty, though the search still
    // covers the other pages.
    for (const THelp_Page& page : pages_)
        if (page.file == help_index_page)
            for (const THelp_Topic& topic : help_contents(page.text)) {
                auto* item = new QListWidgetItem(text(topic.title), contents_);
                item->setData(file_role, text(topic.file));
            }
    // Both signals are needed: the keyboard activates a row without a click, and a single click
    // need not activate it. Getting both for one row just shows the same page twice.
    connect(contents_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { show_page(item->data(file_role).toString().toStdString()); });
    connect(contents_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { show_page(item->data(file_role).toString().toStdString()); });

    auto* search = new QWidget(this);
    query_ = new QLineEdit(search);
    query_->setObjectName("Help_Query");
    query_->setPlaceholderText("Words to find");
    results_ = new QListWidget(search);
    results_->setObjectName("Help_Results");
    results_->setWordWrap(true);
    auto* search_layout = new QVBoxLayout(search);
    search_layout->addWidget(query_);
    search_layout->addWidget(results_, 1);
    connect(query_, &QLineEdit::textChanged, this, [this] { run_search(); });
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { show_page(item->data(file_role).toString().toStdString()); });

    tabs_ = new QTabWidget(this);
    tabs_->addTab(contents_, "&Contents");
    tabs_->addTab(search, "&Search");

    auto* bar = new QToolBar(this);
    bar->addAction("&Back", browser_, &QTextBrowser::backward);
    bar->addAction("&Forward", browser_, &QTextBrowser::forward);
    bar->addAction("C&ontents", this, [this] { show_contents(); });
    bar->addAction("&How to Use Help", this, [this] { show_how_to(); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({220, 600});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(splitter, 1);
    if (pages_.empty())
        browser_->setPlainText("The user guide is not installed: its pages belong in " + text(guide_dir_));
}

void THelp_Window::present() {
    show();
    raise();
    activateWindow();
}

void THelp_Window::show_page(const std::string& file) {
    const QString path = text(guide_dir_ + file);
    // A missing file leaves the page and the window as they are. That is why show_contents and
    // show_for call present once more themselves: they bring the window up even when no page could
    // be opened.
    if (!QFileInfo::exists(path)) return;
    // The type is given so that the text is rendered as Markdown whatever the file's suffix
    // suggests.
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
    present();
}

void THelp_Window::show_contents() {
    tabs_->setCurrentIndex(0);
    show_page(help_index_page);
    present();
}

void THelp_Window::show_search(const std::string& words) {
    tabs_->setCurrentIndex(1);
    query_->setText(text(words));
    // setText emits textChanged only when the text differs, so the search is run here for repeated
    // words too. With new words it runs twice, which does no harm as run_search starts from a
    // cleared list.
    run_search();
    present();
    query_->setFocus();
}

void THelp_Window::show_how_to() {
    show_page(help_how_to_page);
}

void THelp_Window::show_for(const std::string& window_name) {
    const std::string page = help_page_for_window(window_name);
    // The table of window names may give a page that the folder lacks; the index then takes its
    // place.
    show_page(QFileInfo::exists(text(guide_dir_ + page)) ? page : help_index_page);
    present();
}

std::string THelp_Window::current_page() const {
    // Before a page is opened the source is empty, and so is the result.
    return QFileInfo(browser_->source().toLocalFile()).fileName().toStdString();
}

void THelp_Window::run_search() {
    results_->clear();
    for (const THelp_Hit& hit : search_help(pages_, query_->text().toStdString())) {
        auto* item = new QListWidgetItem(text(hit.title + "\n" + hit.line), results_);
        item->setData(file_role, text(hit.file));
    }
}
