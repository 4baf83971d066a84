/*
 * Exercises the calls that show messages, ask questions and post window messages, first against a
 * recording fake that TScoped_User_Interface puts in place, then against the queue and the console
 * that hold posted messages. Replies are loaded into the fake before the calls that use them up,
 * and what it recorded is compared afterwards.
 */
#include "User_Interface.h"
#include "Window_Messages.h"

#include <gtest/gtest.h>
#include <thread>

TEST(UserInterface, RecordingFakeGetsEveryCall) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    ui.answers.push_back(TAnswer::no);
    ui.inputs.push_back(std::string("12"));
    show_message("hello");
    EXPECT_EQ(ask_question("Save?", TButtons::yes_no_cancel, TAnswer::cancel), TAnswer::no);
    // The one loaded answer went to the question before, so this call gets the default it passes
    // in, cancel.
    EXPECT_EQ(ask_question("Again?", TButtons::yes_no_cancel, TAnswer::cancel), TAnswer::cancel);
    EXPECT_EQ(input_box("c", "Howmany numbers", "10"), std::optional<std::string>("12"));
    EXPECT_EQ(input_box("c", "p", "d"), std::nullopt);
    post_message(2056, 3, 4);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"hello"});
    EXPECT_EQ(ui.questions.size(), 2u);
    ASSERT_EQ(ui.posted.size(), 1u);
    EXPECT_EQ(ui.posted[0].message, 2056);
    EXPECT_EQ(ui.posted[0].second, 4);
}

TEST(UserInterface, PostedQueueIsThreadSafeAndBounded) {
    TPosted_Queue queue;
    std::thread poster([&] {
        for (int i = 0; i < 10000; ++i) queue.post({1, i, 0});
    });
    poster.join();
    int count = 0;
    std::intptr_t last = -1;
    while (auto m = queue.take()) {
        EXPECT_GT(m->first, last);
        last = m->first;
        ++count;
    }
    // With nothing taken during 10000 posts, the newest 4096 remain, i = 5904 to 9999, still in
    // posting order.
    EXPECT_EQ(count, 4096);
    EXPECT_EQ(last, 9999);
}

// A long piece posts a position after every note; on a console, whose queue drops the oldest entry
// when full, those must not push out what was posted before them.
TEST(UserInterface, ConsoleKeepsEarlierMessagesThroughAGenerationsProgress) {
    TConsole_User_Interface console;
    console.post_message(msg_generation_channel, 1, 100000);
    for (int position = 0; position < 100000; ++position)
        console.post_message(msg_generation_progress, 0, position);
    console.post_message(msg_music_ended, 0, 0);
    auto first = console.posted().take(), second = console.posted().take();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->message, msg_generation_channel);
    EXPECT_EQ(second->message, msg_music_ended);
    EXPECT_FALSE(console.posted().take());
}
