/*
 * Exercises the text behind the data editor: a vector becomes blank-separated text, the text is
 * resized or applied back to a vector, and it is saved to a file and opened again. These functions
 * work on plain strings, so no window is needed, and their questions and messages go to a
 * recording user interface that the fixture installs for each test. The last tests call
 * insert_numbers, which reaches the editor through a callback registered under the name "Data".
 */
#include "Data_Editor.h"

#include "Data_Test_Support.h"
#include "Exceptions.h"
#include "String_Functions.h"
#include "Vector_Editors.h"

#include <gtest/gtest.h>

namespace {

class Data_Editor : public ::testing::Test {
  protected:
    TRecording_User_Interface ui;
    // Declared after ui, so it is built later and destroyed earlier, and the interface it refers
    // to outlives it.
    TScoped_User_Interface scope{ui};
};

TEST_F(Data_Editor, TheTextHoldsEveryValueInTheGeneralFormatFollowedByABlank) {
    TData_Vector vector(4);
    vector.set_value(1, 1);
    vector.set_value(2, 0.5L);
    vector.set_value(3, 0.1L);
    vector.set_value(4, -3e20L);
    const std::string text = data_editor_text(vector);
    // 0.1 is shown as the 32-bit float the vector keeps.
    EXPECT_EQ(text, "1 0.5 0.100000001490116 -3.00000006012263E20 ");
    // The blank after the last value does not count as the start of a fifth item.
    EXPECT_EQ(data_editor_size_field(text), "4");
    EXPECT_EQ(data_editor_size_field(""), "0");
}

TEST_F(Data_Editor, OkTakesTheBlankSeparatedItemsAsValues) {
    TData_Vector vector(1);
    apply_data_editor_text(vector, "  4  -1.25 0.1 7e2 ");
    // The vector began with one element, so applying a text also sets the size. Runs of blanks
    // give no empty items.
    EXPECT_EQ(elements(vector), (std::vector<float>{4, -1.25f, 0.1f, 700}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Data_Editor, OkWithAnItemThatIsNoNumberRaisesAConversionError) {
    TData_Vector vector(1);
    EXPECT_THROW(apply_data_editor_text(vector, "1 two 3"), EConvertError);
    // Items are separated by blanks only: a line break inside the text makes one unreadable item.
    EXPECT_THROW(apply_data_editor_text(vector, "1\r\n2"), EConvertError);
}

TEST_F(Data_Editor, OkWithAnEmptyTextKeepsTheSizeAfterTheRefusal) {
    TData_Vector vector(2);
    vector.set_value(1, 5);
    apply_data_editor_text(vector, "   ");
    // A text of blanks has no items; the size of zero is refused with a message, not an exception,
    // and the old values stay.
    EXPECT_EQ(elements(vector), (std::vector<float>{5, 0}));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Size must be bigger than one"});
}

// One resize attempt: the size typed, the answer queued if a question is expected, and the
// outcome.
struct Resize_Case {
    std::string field;
    std::optional<TAnswer> answer;
    std::optional<int> items; // nullopt: the text stays as it was
    bool asked;
};

TEST_F(Data_Editor, ResizePadsWithZerosOrCutsAndAsksBeforeMoreThanAHundredZeros) {
    const std::string text = "1 2 3 4 5 ";
    // The text has five items, so 105 adds exactly 100 zeros and passes unasked, while 106 adds
    // 101 and asks. Sizes below one become one, and the present size gives no new text.
    const Resize_Case cases[] = {
        {"3", std::nullopt, 3, false},
        {"7", std::nullopt, 7, false},
        {"105", std::nullopt, 105, false},
        {"106", TAnswer::ok, 106, true},
        {"200", TAnswer::cancel, std::nullopt, true},
        {"5", std::nullopt, std::nullopt, false},
        {"0", std::nullopt, 1, false},
        {"-4", std::nullopt, 1, false},
    };
    for (const auto& c : cases) {
        ui.questions.clear();
        ui.answers.clear();
        if (c.answer) ui.answers.push_back(*c.answer);
        std::optional<std::string> resized = resize_data_editor_text(text, c.field);
        EXPECT_EQ(resized.has_value(), c.items.has_value()) << c.field;
        if (resized && c.items) {
            // A cut text begins with a blank, so the ends are trimmed before counting.
            EXPECT_EQ(count_items(trim_blanks(*resized), ' '), *c.items) << c.field;
        }
        EXPECT_EQ(!ui.questions.empty(), c.asked) << c.field;
        if (c.asked) {
            EXPECT_EQ(ui.questions.front(), "Is it OK to add 100 or more zero values to this file?");
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Data_Editor, ResizeKeepsTheFirstItemsAndAppendsZeros) {
    // Cutting writes a blank before each kept item. Padding leaves the old text alone and appends
    // " 0" per missing item, so "1 2 " grown to four has two blanks in the middle.
    EXPECT_EQ(resize_data_editor_text("1 2.5 3 4 5 ", "3"), " 1 2.5 3");
    EXPECT_EQ(resize_data_editor_text("1 2 ", "4"), "1 2  0 0");
    // A text that Resize has cut (with its leading blank) still counts its real items.
    EXPECT_EQ(resize_data_editor_text(" 1 2.5 3", "2"), " 1 2.5");
    EXPECT_EQ(resize_data_editor_text(" 1 2.5 3", "3"), std::nullopt);
}

TEST_F(Data_Editor, ResizeToAFieldThatIsNoIntegerShowsItsMessage) {
    for (const char* field : {"abc", "2.5", ""}) {
        ui.messages.clear();
        EXPECT_EQ(resize_data_editor_text("1 2 3", field), std::nullopt) << field;
        EXPECT_EQ(ui.messages, std::vector<std::string>{"Not a valid numeric resize value entered"}) << field;
    }
}

TEST_F(Data_Editor, SavedDataFilesOpenAgainWithTheSameValues) {
    TScratch_Folder folder;
    const std::string path = folder.file("typed.prn");
    save_data_editor_text("3 0.1 -2", path);
    // 0.1 comes back as the nearest 32-bit float, so the reopened text can differ from the typed
    // one in spelling.
    EXPECT_EQ(data_file_editor_text(path), "3 0.100000001490116 -2 ");
    EXPECT_THROW(save_data_editor_text("3 x", folder.file("bad.prn")), EConvertError);
    // A text that fails to convert must leave no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(folder.file("bad.prn")));
}

class Insert_Numbers : public Data_Editor {
  protected:
    // The registration outlives the fixture, so it is emptied to keep this editor out of later
    // tests.
    void TearDown() override { register_vector_editor("Data", {}); }
    void edit_with(const std::string& typed, int result = edit_ok) {
        // Captures by value, because the callback runs after edit_with has returned and its
        // parameters are gone.
        register_vector_editor("Data", [typed, result](TVector& vector) {
            // The editor is handed a vector that already holds a single zero.
            EXPECT_EQ(data_editor_text(static_cast<TData_Vector&>(vector)), "0 ");
            if (result != edit_cancel) apply_data_editor_text(static_cast<TData_Vector&>(vector), typed);
            return result;
        });
    }
};

TEST_F(Insert_Numbers, GivesTheTypedNumbersFromTwoOn) {
    edit_with("4 5 6");
    std::unique_ptr<TData_Vector> vector = insert_numbers();
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(elements(*vector), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(vector->get_name(), "Data");
}

TEST_F(Insert_Numbers, GivesNothingForFewerThanTwoNumbers) {
    edit_with("8");
    EXPECT_EQ(insert_numbers(), nullptr);
    // Two numbers would be enough, but a cancelled edit discards them.
    edit_with("8 9", edit_cancel);
    EXPECT_EQ(insert_numbers(), nullptr);
    register_vector_editor("Data", {});
    EXPECT_EQ(insert_numbers(), nullptr);
}

} // namespace
