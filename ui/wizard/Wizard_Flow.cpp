/*
 * Moves the wizard from page to page and keeps the state behind its buttons. next() and back() set
 * the button flags and change the page through show(), which turns back_ and remembered_ off on
 * the first page, whatever was set before. The choose, listed and dropped calls report what the
 * user did and adjust Next or Play. reset() forgets the file and the dropped vector but keeps the
 * choice and the channel.
 */
#include "Wizard_Flow.h"

const char* const wizard_finish_key = "Finish";

const char* wizard_page_key(TWizard_Page page) {
    switch (page) {
    case TWizard_Page::start:
        return "Tab_Start";
    case TWizard_Page::play_vlt:
        return "Tab_Play_VLT";
    case TWizard_Page::play_other:
        return "Tab_Play_Other";
    case TWizard_Page::create_track:
        return "Tab_Create_Track";
    case TWizard_Page::create_2:
        return "Tab_Create_2";
    case TWizard_Page::create_3:
        return "Tab_Create_3";
    }
    return "";
}

// Counts upwards, so the lowest free channel is chosen: with notes on 1 and 2 only, the first two
// entries stay false and chosen becomes 3.
TChannel_Offer offer_channels(const std::function<bool(int channel)>& has_notes) {
    TChannel_Offer offer;
    for (int c = 1; c <= 16; ++c) {
        offer.enabled[c - 1] = !has_notes(c);
        if (offer.enabled[c - 1] && offer.chosen == 0) offer.chosen = c;
    }
    return offer;
}

TWizard_Flow::TWizard_Flow(std::function<bool(int channel)> has_notes) : has_notes_(std::move(has_notes)) {}

std::string TWizard_Flow::help_key() const {
    if (page_ == TWizard_Page::create_3 && dropped_) return wizard_finish_key;
    return wizard_page_key(page_);
}

void TWizard_Flow::show(TWizard_Page page) {
    page_ = page;
    if (page == TWizard_Page::start) {
        remembered_ = false;
        back_ = false;
    }
}

void TWizard_Flow::prepare_channels() {
    show(TWizard_Page::create_track);
    back_ = true;
    offer_ = offer_channels(has_notes_);
    // With all sixteen channels taken, channel_ keeps its earlier number and Next is off.
    if (offer_.chosen != 0) channel_ = offer_.chosen;
    next_ = offer_.chosen != 0;
}

void TWizard_Flow::next() {
    switch (page_) {
    case TWizard_Page::start:
        remembered_ = true;
        back_ = true;
        // Off until the new page reports a choice, except that prepare_channels() turns it on
        // again when a channel is free.
        next_ = false;
        if (choice_ == TWizard_Choice::play_vlt)
            show(TWizard_Page::play_vlt);
        else if (choice_ == TWizard_Choice::play_other)
            show(TWizard_Page::play_other);
        else
            prepare_channels();
        break;
    case TWizard_Page::create_track:
        remembered_ = true;
        back_ = true;
        next_ = false;
        show(TWizard_Page::create_2);
        break;
    case TWizard_Page::create_2:
        remembered_ = true;
        next_ = false;
        back_ = true;
        // A vector dropped on an earlier visit still counts, so Play is on at once.
        play_ = dropped_;
        show(TWizard_Page::create_3);
        break;
    default:
        break;
    }
}

void TWizard_Flow::back() {
    next_ = true;
    if (!remembered_) return;
    switch (page_) {
    case TWizard_Page::play_vlt:
    case TWizard_Page::play_other:
        play_ = false;
        file_.clear();
        show(TWizard_Page::start);
        break;
    case TWizard_Page::create_track:
        // Sets back_ as for the channel page; the show() after it turns that off again.
        prepare_channels();
        show(TWizard_Page::start);
        next_ = true;
        break;
    case TWizard_Page::create_2:
        show(TWizard_Page::create_track);
        break;
    case TWizard_Page::create_3:
        // A vector dropped before stays the one Play binds until another is dropped.
        play_ = false;
        show(TWizard_Page::create_2);
        break;
    default:
        break;
    }
}

void TWizard_Flow::reset() {
    show(TWizard_Page::start);
    next_ = true;
    back_ = false;
    play_ = false;
    file_.clear();
    dropped_ = false;
}

void TWizard_Flow::choose_channel(int channel) {
    // The range is tested first because it guards the array index.
    if (channel < 1 || channel > 16 || !offer_.enabled[channel - 1]) return;
    channel_ = channel;
    next_ = true;
}

void TWizard_Flow::choose_file(const std::string& path) {
    file_ = path;
    play_ = !path.empty();
}

void TWizard_Flow::vectors_listed(bool any) {
    // Only ever turns Next on; an empty list leaves it as it was.
    if (page_ == TWizard_Page::create_2 && any) next_ = true;
}

void TWizard_Flow::vector_dropped() {
    if (page_ != TWizard_Page::create_3) return;
    dropped_ = true;
    play_ = true;
}
