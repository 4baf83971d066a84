#pragma once
// The seam between the model and whatever shows it: every message box, question, input box, file
// choice, "let the window breathe" and posted notification of the model goes through the one
// TUser_Interface installed for the process. The GUI installs a Qt one, the CLI a console one, tests
// a recording one.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class TButtons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class TAnswer { ok, cancel, yes, no };

struct TPosted_Message {
    int message = 0;
    std::intptr_t first = 0;
    std::intptr_t second = 0;
};

class TUser_Interface {
public:
    virtual ~TUser_Interface() = default;
    virtual void show_message(const std::string& text) = 0;
    // safe_answer is what a front end without a person answers (the console, a script).
    virtual TAnswer ask(const std::string& text, TButtons buttons, TAnswer safe_answer) = 0;
    virtual std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                                 const std::string& default_text) = 0;
    // filter is "Description|*.ext;*.ext2|Other|*.*"; folder is where the dialog starts.
    virtual std::optional<std::string> choose_file_to_open(const std::string& caption, const std::string& filter,
                                                           const std::string& folder) = 0;
    virtual std::optional<std::string> choose_file_to_save(const std::string& caption, const std::string& filter,
                                                           const std::string& folder,
                                                           const std::string& default_name) = 0;
    // UI thread only: handle pending input so that a long computation keeps the window alive.
    virtual void process_events() = 0;
    // Any thread, including the player's timer thread: queue a notification for the UI thread.
    // Must not block on the UI and must not allocate.
    virtual void post_message(int message, std::intptr_t first, std::intptr_t second) = 0;
};

// The installed implementation; a console one until a front end installs its own.
TUser_Interface& user_interface();
// Installs ui (not owned) for the process; nullptr restores the console default. Returns the previous one.
TUser_Interface* install_user_interface(TUser_Interface* ui);

// Shorthands for the model.
void show_message(const std::string& text);
TAnswer ask_question(const std::string& text, TButtons buttons, TAnswer safe_answer);
std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                     const std::string& default_text);
void process_events();
void post_message(int message, std::intptr_t first = 0, std::intptr_t second = 0);

// A fixed-size queue of posted messages that never allocates after construction; a full queue drops
// the oldest song-position style notification rather than blocking the poster.
class TPosted_Queue {
public:
    void post(const TPosted_Message& message);
    std::optional<TPosted_Message> take();
    // Waits up to timeout_ms for a message.
    std::optional<TPosted_Message> wait(int timeout_ms);

private:
    static constexpr size_t capacity = 4096;
    std::array<TPosted_Message, capacity> ring_{};
    size_t head_ = 0, count_ = 0;
    std::mutex mutex_;
    std::condition_variable ready_;
};

// Headless front end: messages go to standard error one per line, questions get their safe answer,
// input boxes and file choices are cancelled, posted messages wait in a queue for the caller's loop.
class TConsole_User_Interface : public TUser_Interface {
public:
    void show_message(const std::string& text) override;
    TAnswer ask(const std::string& text, TButtons buttons, TAnswer safe_answer) override;
    std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                         const std::string& default_text) override;
    std::optional<std::string> choose_file_to_open(const std::string& caption, const std::string& filter,
                                                   const std::string& folder) override;
    std::optional<std::string> choose_file_to_save(const std::string& caption, const std::string& filter,
                                                   const std::string& folder,
                                                   const std::string& default_name) override;
    void process_events() override {}
    void post_message(int message, std::intptr_t first, std::intptr_t second) override;
    TPosted_Queue& posted() { return posted_; }
    // How many messages were shown: a command line learns so that a step reported a fault it did not
    // raise (an unknown parameter name, for one).
    int messages_shown() const { return messages_shown_; }

private:
    TPosted_Queue posted_;
    int messages_shown_ = 0;
};

// For tests: records every text, answers from scripted queues (else the safe answer / cancel), and
// keeps posted messages. Install it with TScoped_User_Interface.
class TRecording_User_Interface : public TUser_Interface {
public:
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::vector<std::string> prompts;
    std::deque<TAnswer> answers;
    std::deque<std::optional<std::string>> inputs;
    std::deque<std::optional<std::string>> files;
    // The file type of every save dialog, in order.
    std::vector<std::string> file_filters;
    std::vector<TPosted_Message> posted;
    int process_events_calls = 0;

    void show_message(const std::string& text) override { messages.push_back(text); }
    TAnswer ask(const std::string& text, TButtons buttons, TAnswer safe_answer) override;
    std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                         const std::string& default_text) override;
    std::optional<std::string> choose_file_to_open(const std::string& caption, const std::string& filter,
                                                   const std::string& folder) override;
    std::optional<std::string> choose_file_to_save(const std::string& caption, const std::string& filter,
                                                   const std::string& folder,
                                                   const std::string& default_name) override;
    void process_events() override { ++process_events_calls; }
    void post_message(int message, std::intptr_t first, std::intptr_t second) override;

private:
    std::mutex posted_mutex_;
};

class TScoped_User_Interface {
public:
    explicit TScoped_User_Interface(TUser_Interface& ui) : previous_(install_user_interface(&ui)) {}
    ~TScoped_User_Interface() { install_user_interface(previous_); }
    TScoped_User_Interface(const TScoped_User_Interface&) = delete;
    TScoped_User_Interface& operator=(const TScoped_User_Interface&) = delete;

private:
    TUser_Interface* previous_;
};
