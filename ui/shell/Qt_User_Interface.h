#pragma once
// The user-interface seam on Qt: message boxes, questions, input boxes and file dialogs over the main
// window, the event loop for process_events, and posted notifications delivered to a handler on the
// user-interface thread.
#include "User_Interface.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>

// "Velutone file (*.vlt)|*.vlt|MIDI file (*.mid)|*.mid" as a QFileDialog filter list.
QString qt_file_filter(const std::string& filter);
// The extension (with its dot) of the pattern that belongs to a chosen Qt filter, or empty.
std::string filter_extension(const QString& selected_filter);

class TQt_User_Interface : public QObject, public TUser_Interface {
    Q_OBJECT
public:
    explicit TQt_User_Interface(QObject* parent = nullptr);

    // Dialogs open over this window.
    void set_window(QWidget* window) { window_ = window; }
    // Receives every posted message on the UI thread, in the order posted.
    void set_handler(std::function<void(const TPosted_Message&)> handler) { handler_ = std::move(handler); }

    void show_message(const std::string& text) override;
    TAnswer ask(const std::string& text, TButtons buttons, TAnswer safe_answer) override;
    std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                         const std::string& default_text) override;
    std::optional<std::string> choose_file_to_open(const std::string& caption, const std::string& filter,
                                                   const std::string& folder) override;
    std::optional<std::string> choose_file_to_save(const std::string& caption, const std::string& filter,
                                                   const std::string& folder,
                                                   const std::string& default_name) override;
    void process_events() override;
    // Any thread. The message waits in a queue that never allocates; the UI thread is woken once per
    // batch, so a burst of song positions costs one queued call.
    void post_message(int message, std::intptr_t first, std::intptr_t second) override;

    // UI thread: hands every waiting message to the handler.
    Q_INVOKABLE void deliver();

private:
    QPointer<QWidget> window_;
    std::function<void(const TPosted_Message&)> handler_;
    TPosted_Queue queue_;
    std::atomic<bool> wake_pending_{false};
};
