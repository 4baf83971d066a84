/*
 * Routes the model's messages, questions, dialogs and posted notifications to one front end per
 * process. The free functions look up the installed pointer on each call and forward to it, or to
 * a built-in console object while the pointer is null. TPosted_Queue is a mutex-guarded ring
 * between posting threads and the loop that takes or waits. The recording front end logs what it
 * was asked and replies from queues that a test fills beforehand.
 */
#include "User_Interface.h"

#include "Window_Messages.h"

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

TConsole_User_Interface& console() {
    // Built on first use, so a call made before any front end is installed still finds a working
    // object.
    static TConsole_User_Interface instance;
    return instance;
}

// Atomic because post_message may read it on another thread while a front end is being swapped.
// The object is not owned and must outlive its installation.
std::atomic<TUser_Interface*> installed{nullptr};

// A scripted nullopt and an exhausted queue look the same to the caller: {"a", nullopt} gives "a",
// then a cancel, then cancels from there on.
std::optional<std::string> take_scripted(std::deque<std::optional<std::string>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto value = queue.front();
    queue.pop_front();
    return value;
}

} // namespace

TUser_Interface& user_interface() {
    TUser_Interface* ui = installed.load();
    return ui ? *ui : console();
}

TUser_Interface* install_user_interface(TUser_Interface* ui) { return installed.exchange(ui); }

void show_message(const std::string& text) { user_interface().show_message(text); }
TAnswer ask_question(const std::string& text, TButtons buttons, TAnswer safe_answer) {
    return user_interface().ask(text, buttons, safe_answer);
}
std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                     const std::string& default_text) {
    return user_interface().input_box(caption, prompt, default_text);
}
void process_events() { user_interface().process_events(); }
void post_message(int message, std::intptr_t first, std::intptr_t second) {
    user_interface().post_message(message, first, second);
}

void TPosted_Queue::post(const TPosted_Message& message) {
    {
        std::lock_guard lock(mutex_);
        if (count_ == capacity) {
            // Dropping the oldest entry frees the slot the new one needs: with head_ 4095 and a
            // full ring, head_ becomes 0, count_ 4095, and the message goes into slot 4095.
            head_ = (head_ + 1) % capacity;
            --count_;
        }
        ring_[(head_ + count_) % capacity] = message;
        ++count_;
    }
    // Notified after the lock is released, so the woken thread need not wait for the mutex.
    ready_.notify_one();
}

std::optional<TPosted_Message> TPosted_Queue::take() {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return std::nullopt;
    TPosted_Message message = ring_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return message;
}

std::optional<TPosted_Message> TPosted_Queue::wait(int timeout_ms) {
    {
        std::unique_lock lock(mutex_);
        // The predicate returns at once for a message posted earlier and ignores spurious
        // wake-ups.
        ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return count_ > 0; });
    }
    // take() locks the mutex itself, so the lock above must have ended. Another taker may get in
    // between, so an empty result does not prove that the timeout passed.
    return take();
}

void TConsole_User_Interface::show_message(const std::string& text) {
    // Questions count too, since ask() prints through this method.
    ++messages_shown_;
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

TAnswer TConsole_User_Interface::ask(const std::string& text, TButtons, TAnswer safe_answer) {
    show_message(text);
    return safe_answer;
}

std::optional<std::string> TConsole_User_Interface::input_box(const std::string&, const std::string&,
                                                              const std::string&) {
    return std::nullopt;
}

std::optional<std::string> TConsole_User_Interface::choose_file_to_open(const std::string&, const std::string&,
                                                                        const std::string&) {
    return std::nullopt;
}

std::optional<std::string> TConsole_User_Interface::choose_file_to_save(const std::string&, const std::string&,
                                                                        const std::string&, const std::string&) {
    return std::nullopt;
}

void TConsole_User_Interface::post_message(int message, std::intptr_t first, std::intptr_t second) {
    // A console has no gauge, and generation posts a position after every note: a million queue
    // entries that nobody reads for a long piece.
    if (message == msg_generation_progress) return;
    posted_.post({message, first, second});
}

TAnswer TRecording_User_Interface::ask(const std::string& text, TButtons, TAnswer safe_answer) {
    questions.push_back(text);
    // The question is logged even when no answer is scripted.
    if (answers.empty()) return safe_answer;
    TAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> TRecording_User_Interface::input_box(const std::string&, const std::string& prompt,
                                                                const std::string&) {
    prompts.push_back(prompt);
    return take_scripted(inputs);
}

std::optional<std::string> TRecording_User_Interface::choose_file_to_open(const std::string&, const std::string&,
                                                                          const std::string&) {
    // Open and save dialogs draw from the same queue, so script the files in the order the dialogs
    // appear.
    return take_scripted(files);
}

std::optional<std::string> TRecording_User_Interface::choose_file_to_save(const std::string&,
                                                                          const std::string& filter,
                                                                          const std::string&,
                                                                          const std::string&) {
    file_filters.push_back(filter);
    return take_scripted(files);
}

void TRecording_User_Interface::post_message(int message, std::intptr_t first, std::intptr_t second) {
    // Posts may come from several threads, and push_back can move the whole vector.
    std::lock_guard lock(posted_mutex_);
    posted.push_back({message, first, second});
}
