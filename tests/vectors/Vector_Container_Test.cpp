/*
 * Checks how a vector container names, finds, renames, removes and destroys the vectors it owns.
 * The fixture catches messages in a recording interface, so the tests compare exact texts besides
 * the returned pointers. Adding hands ownership to the container and gives back a raw pointer for
 * later checks. A refused add, removal or rename answers null and leaves a message instead of
 * throwing.
 */
#include "Vector_Container.h"

#include "Test_Vectors.h"
#include "User_Interface.h"
#include "Vector_1D.h"

#include <gtest/gtest.h>

namespace {

class Vector_Container_Test : public ::testing::Test {
protected:
    // The order of these members matters: scope refers to ui and so must come after it, and
    // destruction runs backwards, so the container and its vectors go before the interface does.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TVector_Container container;

    // Answers null when the container refuses the vector, so tests that use the result directly
    // rely on an add that succeeds.
    TVector* add(const std::string& name, std::vector<long double> values = {1, 2}) {
        return container.add_vector(std::make_unique<TFixed_Vector>(std::move(values), name));
    }
};

TEST_F(Vector_Container_Test, AddingNamesUniquelyWithoutRegardToCase) {
    EXPECT_EQ(add("Henon")->get_name(), "Henon");
    EXPECT_EQ(add("Henon")->get_name(), "Henon 1");
    EXPECT_EQ(add("Henon")->get_name(), "Henon 2");
    // The clash is found without regard to case, but the new vector keeps its own spelling: Henon,
    // Henon 1 and Henon 2 are taken, which leaves henon 3.
    EXPECT_EQ(add("henon")->get_name(), "henon 3");
    // Asking for a unique name adds nothing, so the count below stays at four.
    EXPECT_EQ(container.unique_name("Lorenz"), "Lorenz");
    EXPECT_EQ(container.count(), 4);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_Container_Test, AddingSkipsCountersThatAreTaken) {
    // Taking the counter 1 beforehand forces the third add to go on to 2.
    add("Henon 1");
    add("Henon");
    EXPECT_EQ(add("Henon")->get_name(), "Henon 2");
}

TEST_F(Vector_Container_Test, AddingUpdatesAndMarksTheVector) {
    auto vector = std::make_unique<TFixed_Vector>(std::vector<long double>{5, -2, 8});
    // Cleared first, so that the mark checked at the end can only come from the container.
    vector->clear_changed();
    TVector* added = container.add_vector(std::move(vector));
    EXPECT_EQ(added->get_min(), -2);
    EXPECT_EQ(added->get_max(), 8);
    EXPECT_TRUE(added->is_changed());
}

TEST_F(Vector_Container_Test, FailedAddReportsAndDestroysTheVector) {
    add("Henon");
    // The flag lives outside the vector because the vector itself is gone when it is checked.
    bool destroyed = false;
    // The clash with the first Henon is settled before the update fails, hence Henon 1 in the
    // message.
    auto vector = std::make_unique<TFixed_Vector>(std::vector<long double>{1}, "Henon");
    vector->fail_update = "Range check error";
    vector->destroyed = &destroyed;
    EXPECT_EQ(container.add_vector(std::move(vector)), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(container.count(), 1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Error when trying to create vector Henon 1: Range check "
                                                    "error. Vector has not been added."});
}

TEST_F(Vector_Container_Test, FibonacciOf46ElementsCannotBeAdded) {
    // Tests the border from both sides: 45 elements go in, 46 do not. The first vector stays, so
    // the second is reported with a counter.
    EXPECT_NE(container.add_vector(std::make_unique<T1D_Fibonacci_Vector>(45)), nullptr);
    EXPECT_EQ(container.add_vector(std::make_unique<T1D_Fibonacci_Vector>(46)), nullptr);
    EXPECT_EQ(container.count(), 1);
    EXPECT_EQ(ui.messages,
              std::vector<std::string>{"Error when trying to create vector Fibonacci 1D 1: Integer "
                                       "overflow. Vector has not been added."});
}

TEST_F(Vector_Container_Test, FindByNameAndIndex) {
    TVector* first = add("Alpha");
    TVector* second = add("Beta");
    EXPECT_EQ(container.find_vector_by_name("ALPHA"), first);
    EXPECT_EQ(container.find_vector_by_name("beta"), second);
    EXPECT_EQ(container.find_vector_by_name("Gamma"), nullptr);
    EXPECT_EQ(container.find_vector_by_index(0), first);
    EXPECT_EQ(container.find_vector_by_index(1), second);
    // With two vectors the valid indexes are 0 and 1; the neighbours 2 and -1 answer null.
    EXPECT_EQ(container.find_vector_by_index(2), nullptr);
    EXPECT_EQ(container.find_vector_by_index(-1), nullptr);
}

TEST_F(Vector_Container_Test, RemovingAVectorInUseIsRefusedUntilItIsDropped) {
    TVector* vector = add("melody");
    add("bass");
    vector->add_use();
    EXPECT_EQ(container.remove_vector("Melody"), nullptr);
    EXPECT_EQ(container.count(), 2);
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "Sorry, but the vector you want to delete (melody) is currently in use in "
                               "the MIDI section. Please remove the vector first (click on the button and "
                               "set vector to <none>), than you can delete it."});
    vector->remove_use();
    // Removal passes ownership to the caller, so the raw pointer stays valid for as long as
    // removed holds the vector.
    std::unique_ptr<TVector> removed = container.remove_vector("melody");
    EXPECT_EQ(removed.get(), vector);
    EXPECT_EQ(container.count(), 1);
    EXPECT_EQ(container.find_vector_by_index(0)->get_name(), "bass");
}

TEST_F(Vector_Container_Test, RemovingAMissingNameWarns) {
    EXPECT_EQ(container.remove_vector("ghost"), nullptr);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"remove_vector: could not find ghost"});
}

TEST_F(Vector_Container_Test, Renaming) {
    TVector* vector = add("Old");
    // The old name is matched without regard to case, and blanks and tabs around the new one are
    // trimmed.
    EXPECT_EQ(container.rename_vector("old", "  New name \t"), vector);
    EXPECT_EQ(vector->get_name(), "New name");
    EXPECT_EQ(container.find_vector_by_name("new name"), vector);
    EXPECT_TRUE(ui.messages.empty());

    EXPECT_EQ(container.rename_vector("New name", "   "), nullptr);
    EXPECT_EQ(container.rename_vector("Old", "x"), nullptr);
    // A saved piece could not tell where such a name ends.
    EXPECT_EQ(container.rename_vector("New name", " Tide=Moon "), nullptr);
    EXPECT_EQ(vector->get_name(), "New name");
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{
                  "You didn not specify a name for New name", "rename_vector: could not find Old",
                  "The name Tide=Moon cannot be used: a vector name may not contain \"=\"."}));
}

TEST_F(Vector_Container_Test, CleanupDestroysEveryVector) {
    // These flags are locals while the container belongs to the fixture, so the vectors must be
    // destroyed before the test body ends.
    bool first = false, second = false;
    auto a = std::make_unique<TFixed_Vector>(std::vector<long double>{1}, "a");
    a->destroyed = &first;
    auto b = std::make_unique<TFixed_Vector>(std::vector<long double>{1}, "b");
    b->destroyed = &second;
    container.add_vector(std::move(a));
    container.add_vector(std::move(b));
    container.cleanup();
    EXPECT_EQ(container.count(), 0);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

} // namespace
