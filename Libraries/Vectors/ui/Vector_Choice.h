#pragma once
// The generator palette above the vector list: pages of picture buttons, one per way to make a
// vector. A click creates the vector with its kind's defaults and hands it to the vector list.
#include "Vector_Windows.h"

#include <QTabWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPixmap;
class QToolButton;
class TLazy_Picture;
class TVector;
class TVector_View;

// One button of the palette: how it looks and what it makes.
struct TPalette_Button {
    const char* page;
    const char* hint;
    // The kind it creates (empty for the buttons of the Data page that ask first).
    const char* type_word;
    // Our own picture for it; empty on the first page, whose pictures are sample vectors.
    const char* picture;
    // The dialog of another window that asks before the vector is made.
    std::optional<TVector_Window> dialog = std::nullopt;
};

// Every button in page order, including those whose kind this build lacks.
const std::vector<TPalette_Button>& palette_buttons();

// The picture of a button, edge logical pixels square at the given device pixel ratio; empty when the
// kind cannot draw a sample of itself. A sample that draws random numbers continues random_state
// (and advances it) instead of the program's sequence.
QPixmap palette_picture(const TPalette_Button& entry, int edge, qreal device_pixel_ratio,
                        std::uint32_t& random_state);

class TVector_Choice : public QTabWidget {
    Q_OBJECT
public:
    explicit TVector_Choice(QWidget* parent = nullptr);

    void set_vector_list(TVector_View* view) { view_ = view; }
    void set_examples_folder(const std::string& folder) { examples_folder_ = folder; }
    const std::string& examples_folder() const { return examples_folder_; }

    // Hands the vector to the vector list; without one the vector is refused with a message.
    void add_to_list(std::unique_ptr<TVector> vector);

    // The windows behind the buttons that ask first; a button whose dialog or editor is missing is
    // disabled. Editors registered later are seen by refresh_buttons().
    void set_windows(TVector_Windows* windows);
    void refresh_buttons();

    // The button with this hint, or nullptr when the build has no such kind.
    QToolButton* button(const std::string& hint) const;
    // What a click on the button with this hint does.
    void click(const std::string& hint);

    // Whether the pictures of this page have been drawn: a page's pictures are drawn when it is first
    // shown, so that a start-up does not wait for samples of every generator.
    bool page_drawn(int index) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TPending_Picture {
        QToolButton* button;
        std::shared_ptr<TLazy_Picture> picture;
    };

    void build();
    void draw_page(int index);
    void create(const TPalette_Button& entry);
    void insert_from_file();
    void add_all(std::vector<std::unique_ptr<TVector>> vectors);

    TVector_View* view_ = nullptr;
    std::string examples_folder_;
    TVector_Windows* windows_ = nullptr;
    // Per page, the buttons that still carry a stand-in for their picture.
    std::vector<std::vector<TPending_Picture>> pending_;
};
