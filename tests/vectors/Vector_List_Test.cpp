/*
 * Runs the edit path of a vector list on a Fibonacci vector, with a lambda in place of the dialog.
 * The lambda is registered under the name of the kind; list.edit reaches it there and acts on its
 * result or on the exception it throws. Errors end as recorded messages, and the vector stays in
 * the container.
 */
#include "Exceptions.h"
#include "User_Interface.h"
#include "Vector_1D.h"
#include "Vector_Editors.h"
#include "Vector_List.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The dialog of the Fibonacci kind replaced by what a user does in it.
class Vector_List_Edit_Test : public ::testing::Test {
protected:
    // The members are already built when this body runs, although they are declared further down.
    // 32 elements stay clear of the overflow, so the add succeeds.
    Vector_List_Edit_Test() {
        auto vector = std::make_unique<T1D_Fibonacci_Vector>(32);
        vector->set_name("theme");
        fibonacci = static_cast<T1D_Fibonacci_Vector*>(vectors.add_vector(std::move(vector)));
        list.redraw();
    }
    // The editor table outlives the fixture, so the lambda is replaced by an empty function before
    // the locals it refers to can be called upon again.
    ~Vector_List_Edit_Test() override { register_vector_editor("Fibonacci 1D", {}); }

    void user_does(const std::function<int(TVector&)>& dialog) {
        register_vector_editor("Fibonacci 1D", dialog);
    }

    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TVector_Container vectors;
    TVector_List list{vectors};
    T1D_Fibonacci_Vector* fibonacci = nullptr;
};

TEST_F(Vector_List_Edit_Test, OkAndResetUpdateAndMarkChangedCancelDoesNot) {
    struct {
        int result;
        bool worked;
    } const cases[] = {{edit_ok, true}, {edit_reset, true}, {edit_cancel, false}};
    for (const auto& c : cases) {
        fibonacci->clear_changed();
        user_does([&](TVector& v) {
            v.resize(40);
            return c.result;
        });
        bool work_began = false;
        list.edit(*fibonacci, [&] { work_began = true; });
        EXPECT_EQ(work_began, c.worked) << c.result;
        EXPECT_EQ(fibonacci->is_changed(), c.worked);
        // The 40th Fibonacci number is the new maximum only after an update.
        EXPECT_EQ(fibonacci->own_max(dimension_y) == 102334155, c.worked);
        // Cancel leaves the size at 40 without an update. Going back to 32 and updating gives the
        // next case the old maximum, 2178309, to start from.
        fibonacci->resize(32);
        fibonacci->update();
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_List_Edit_Test, AnErrorResetsTheVectorUnderItsName) {
    user_does([](TVector& v) {
        v.set_colour(clRed);
        v.resize(30);
        throw EConvertError("'x' is not a valid floating point value");
        // Never reached, but it gives the lambda the result type that user_does needs.
        return edit_ok;
    });
    list.edit(*fibonacci);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{
                  "The parameters you specified yields the following error: 'x' is not a valid floating "
                  "point value (EConvertError). Sorry, but the vector has been reset."});
    EXPECT_EQ(fibonacci->get_name(), "theme");
    EXPECT_EQ(fibonacci->get_colour(), clGreen);
    EXPECT_TRUE(fibonacci->is_changed());
}

TEST_F(Vector_List_Edit_Test, AVectorThatFailsEvenAtItsDefaultsStaysAndCanBeDrawnAgain) {
    // 50 Fibonacci numbers overflow, with or without the defaults.
    user_does([](TVector& v) {
        v.resize(50);
        return edit_ok;
    });
    list.edit(*fibonacci);
    // Stops the test here if there are fewer messages, since the next line reads the second one.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1], "Integer overflow");
    EXPECT_EQ(vectors.count(), 1);
    EXPECT_NO_THROW(list.redraw());
    // And the user can give it a size that works.
    user_does([](TVector& v) {
        v.resize(20);
        return edit_ok;
    });
    list.edit(*fibonacci);
    EXPECT_EQ(ui.messages.size(), 2u);
    // 6765 is the 20th Fibonacci number, so the vector was updated at its new size.
    EXPECT_EQ(fibonacci->own_max(dimension_y), 6765);
}

} // namespace
