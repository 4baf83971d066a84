#pragma once
// The start-up wizard without its widgets: which page shows, which of Back, Next and Play may be
// pressed, which channels the channel page offers, and which help text belongs on screen. The window
// only shows this state and hands the user's clicks to it.
#include <array>
#include <functional>
#include <string>

enum class TWizard_Page { start, play_vlt, play_other, create_track, create_2, create_3 };
// The page's component name, which is also the key of its help text in "Wizard.txt".
const char* wizard_page_key(TWizard_Page page);
// The help key shown once a vector lies on the Notes button.
extern const char* const wizard_finish_key;

// What the first page's radio group chose.
enum class TWizard_Choice { play_vlt, play_other, create_track };

// The channel page's rule: a channel is offered exactly when its Notes aspect has no vector; the
// first offered one is chosen. chosen is 0 when every channel is taken.
struct TChannel_Offer {
    std::array<bool, 16> enabled{};
    int chosen = 0;
};
TChannel_Offer offer_channels(const std::function<bool(int channel)>& has_notes);

class TWizard_Flow {
public:
    // has_notes(c) for c = 1..16: whether channel c has a vector on its Notes aspect.
    explicit TWizard_Flow(std::function<bool(int channel)> has_notes);

    TWizard_Page page() const { return page_; }
    // page_key of the page, or the finish key once a vector was dropped on Step 3.
    std::string help_key() const;
    bool back_enabled() const { return back_; }
    bool next_enabled() const { return next_; }
    bool play_enabled() const { return play_; }
    // Steps 2 and 3 show the wizard's own vector list in place of the picture: its vectors are made on
    // Step 2 and dragged from it on Step 3.
    bool vector_list_visible() const {
        return page_ == TWizard_Page::create_2 || page_ == TWizard_Page::create_3;
    }

    TWizard_Choice choice() const { return choice_; }
    void set_choice(TWizard_Choice choice) { choice_ = choice; }

    void next();
    void back();
    // Back to the first page with Next enabled and nothing chosen (after Play and after Cancel).
    void reset();

    // The channel page.
    const TChannel_Offer& channels() const { return offer_; }
    int channel() const { return channel_; }
    // A click on a channel's radio button; ignored for a channel that is not offered.
    void choose_channel(int channel);

    // The file lists: an entry chosen (its full path) or none (an empty path).
    void choose_file(const std::string& path);
    const std::string& file() const { return file_; }

    // Step 2: whether the wizard's vector list holds a vector.
    void vectors_listed(bool any);
    // Step 3: a vector was dropped on the Notes button.
    void vector_dropped();
    bool has_vector() const { return dropped_; }

private:
    void show(TWizard_Page page);
    void prepare_channels();

    std::function<bool(int)> has_notes_;
    TWizard_Page page_ = TWizard_Page::start;
    // The page Back returns from; start means none remembered.
    bool remembered_ = false;
    TWizard_Choice choice_ = TWizard_Choice::play_vlt;
    TChannel_Offer offer_;
    int channel_ = 1;
    std::string file_;
    bool dropped_ = false;
    bool back_ = false, next_ = true, play_ = false;
};
