/*
 * Writes and loads .vlt project files through a workspace and compares what comes back: vectors,
 * channel bindings, tempo, measures, scale and port. A piece is either built with the workspace's
 * own calls and written out, or given as text to load_text, whose result tells whether the load
 * succeeded. Errors are read from the messages that the fixture's user interface records, so tests
 * clear that list or expect it to be empty. vector_info() is state shared by all vectors, and
 * several tests check that a load leaves its extended_format off.
 */
#include "Workspace_Fixture.h"

#include "Data_Vector.h"
#include "MIDI_Aspect.h"
#include "User_Vector.h"
#include "Vector_1D.h"
#include "Vector_Complex_Map.h"
#include "Vector_Kinds.h"
#include "Vector_Lindenmayer.h"

#include <QDir>
#include <filesystem>
#include <sys/stat.h>

namespace {

using Project_File_Test = Workspace_Test;

// Builds the start of the message that a failed load_project reports; rest holds the error's class
// and text, as in "ERangeError. ".
std::string cannot_load(const std::string& path, const std::string& rest) {
    return "Cannot load: " + path + " due to " + rest;
}

// One vector of nearly every family, bound to several channels with settings away from their defaults.
void build_piece(TWorkspace& workspace) {
    TVector_List& list = workspace.vector_list();
    for (const char* kind :
         {"White Noise", "Brown Noise", "fBM", "Logistic", "Uniform Noise", "Fibonacci 1D"}) {
        auto vector = create_vector(kind, 20);
        // A dynamic_cast to a reference throws std::bad_cast if a listed kind is no T1D_Vector, so
        // a wrong entry stops the test here instead of going on with a null pointer.
        dynamic_cast<T1D_Vector&>(*vector).generate();
        ASSERT_NE(list.add(std::move(vector)), nullptr) << kind;
    }
    for (const char* kind : {"Henon", "Lorenz", "Chip"})
        ASSERT_NE(list.add(create_vector(kind, 64)), nullptr) << kind;
    for (const char* kind : {"Mandelbrot", "Newton"}) {
        auto vector = create_vector(kind, 100);
        auto& map = dynamic_cast<TVector_Complex_Map&>(*vector);
        // The map is handed its own parameters back, which runs the apply step without choosing
        // new values.
        map.apply_parameters(map.get_parameters());
        ASSERT_NE(list.add(std::move(vector)), nullptr) << kind;
    }
    ASSERT_NE(list.add(make_palette_lindenmayer()), nullptr);
    auto data = std::make_unique<TData_Vector>(6);
    // set_value counts from 1, and the row is not linear: -2.75 for i = 1, -2 for i = 2, up to
    // 0.25 * 36 - 3 = 6 for i = 6.
    for (int i = 1; i <= 6; ++i)
        data->set_value(i, 0.25L * i * i - 3);
    data->set_name("Numbers");
    ASSERT_NE(list.add(std::move(data)), nullptr);

    TVector_Container& vectors = workspace.vectors();
    TMIDI_Composition& composition = workspace.composition();
    // bind_vector takes no channel and works on the current one, so set_current_channel must come
    // before each group of bindings.
    composition.set_current_channel(1);
    workspace.bind_vector(aspect_notes, vectors.find_vector_by_name("Henon"));
    workspace.bind_vector(aspect_duration, vectors.find_vector_by_name("Numbers"));
    composition.channel(1).set_patch(40);
    composition.channel(1).set_channel_name("Strings");
    composition.set_current_channel(9);
    workspace.bind_vector(aspect_notes, vectors.find_vector_by_name("Mandelbrot"));
    workspace.bind_vector(aspect_speed, vectors.find_vector_by_name("Brown Noise"));
    workspace.bind_vector(aspect_time, vectors.find_vector_by_name("Lindenmayer"));
    composition.channel(9).aspect(aspect_notes).set_maximum(80);
    composition.channel(9).aspect(aspect_duration).set_limits({2, 4, 8});
    composition.channel(9).set_channel_name("Drums");
    composition.set_current_channel(1);
    workspace.set_beats_text("3");
    workspace.set_denominator(3);
    workspace.set_measures_text("7");
    workspace.read_settings_controls();
    workspace.tempo_changed(300);
    workspace.select_scale_by_name("Dorian", "e");
}

// Writes the piece, loads it into the same workspace and writes it again; equal bytes mean that
// the reader lost or changed nothing the writer put out. The separate value checks are still
// needed, because a setting that the writer left out altogether would not show in a comparison of
// two files.
TEST_F(Project_File_Test, WrittenProjectReadsBackToTheSameBytes) {
    build_piece(*workspace);
    // A failed ASSERT inside build_piece returns from that function only, so the test has to ask
    // for it here or it would go on with half a piece.
    ASSERT_FALSE(HasFatalFailure());
    const int count = vectors.count();
    // The limits are copied as numbers, not kept as pointers to vectors: load_project replaces the
    // vectors, so old and new ones can only be matched by index.
    std::vector<std::array<long double, 2>> ranges;
    for (int i = 0; i < count; ++i)
        ranges.push_back(
            {vectors.find_vector_by_index(i)->get_min(), vectors.find_vector_by_index(i)->get_max()});

    ASSERT_TRUE(workspace->write_file(path("first.vlt")));
    ASSERT_TRUE(workspace->load_project(path("first.vlt")));
    EXPECT_FALSE(vector_info().extended_format);
    ASSERT_EQ(vectors.count(), count);
    for (int i = 0; i < count; ++i) {
        TVector* vector = vectors.find_vector_by_index(i);
        EXPECT_EQ(vector->get_min(), ranges[static_cast<size_t>(i)][0]) << vector->get_name();
        EXPECT_EQ(vector->get_max(), ranges[static_cast<size_t>(i)][1]) << vector->get_name();
    }
    EXPECT_EQ(workspace->composition().channel(9).aspect(aspect_duration).limits(),
              (std::vector<std::uint8_t>{2, 4, 8}));
    // Compares addresses: channel 1 must point at the Numbers vector that the load created, which
    // is the one the container finds by name now.
    EXPECT_EQ(workspace->composition().channel(1).vector(aspect_duration),
              vectors.find_vector_by_name("Numbers"));
    EXPECT_EQ(workspace->tempo(), 300);
    EXPECT_EQ(workspace->beats(), 3);
    EXPECT_EQ(workspace->denominator_index(), 3);
    EXPECT_EQ(workspace->measures(), 7);

    ASSERT_TRUE(workspace->write_file(path("second.vlt")));
    EXPECT_EQ(read("second.vlt"), read("first.vlt"));
    // The text after << is evaluated only when the check fails, which here means that the list has
    // a first message.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

// Pins the exact start of a written file, with its CRLF line ends and the padded keys from Beats
// to Tone scale. Beats, Denominator and Measures are not set here, so 4, 2 and 10 are what a
// started workspace holds. No vector was added, so [No more vectors] follows the global section
// directly.
TEST_F(Project_File_Test, GlobalSectionIsPaddedByteForByte) {
    // Selection 1 is the second port; the file holds its name, Port B, and not its position.
    workspace->port_selection_changed(1);
    workspace->tempo_changed(1000);
    workspace->select_scale_by_name("Minor", "f#");
    ASSERT_TRUE(workspace->write_file(path("global.vlt")));
    const std::string expected = "Extended = On\r\n"
                                 "Tempo = 1000\r\n"
                                 "Global = Off\r\n"
                                 "Soundcard = Port B\r\n"
                                 "Beats         = 4\r\n"
                                 "Denominator   = 2\r\n"
                                 "Measures      = 10\r\n"
                                 "Tone scale    = Minor\r\n"
                                 "Transposition = f#\r\n"
                                 "[End Global]\r\n"
                                 "\r\n"
                                 "[No more vectors]\r\n"
                                 "\r\n"
                                 "[End of Global]\r\n"
                                 "\r\n"
                                 "Channel = 1\r\n";
    // Only as many bytes as expected has are compared, so the lines after Channel = 1 may change
    // without touching this test.
    EXPECT_EQ(read("global.vlt").substr(0, expected.size()), expected);
}

// What someone writes by hand from the format: no "Extended", LF line ends, blanks anywhere, keys the
// reader does not know, the same name twice, and no line end after the last line.
TEST_F(Project_File_Test, HandWrittenProjectLoads) {
    ASSERT_TRUE(workspace->load_project(source_fixture("hand_written.vlt"))) << ui.messages.front();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(workspace->tempo(), 300);
    EXPECT_EQ(workspace->beats(), 3);
    EXPECT_EQ(workspace->denominator_index(), 1);
    EXPECT_EQ(workspace->measures(), 12);
    // Selections are positions counted from 0: tone scale 1 is Minor and tonica 2 is d, the pair
    // that LoadVectorsKeepsTheSettingsAndAddsTheVectors loads by name.
    EXPECT_EQ(workspace->controls().tone_scale_selection, 1);
    EXPECT_EQ(workspace->controls().tonica_selection, 2);
    EXPECT_EQ(workspace->controls().soundcard_selection, 1);
    ASSERT_EQ(vectors.count(), 2);
    TVector* first = vectors.find_vector_by_index(0);
    TVector* second = vectors.find_vector_by_index(1);
    EXPECT_EQ(first->get_type_word(), "White Noise");
    EXPECT_EQ(first->get_name(), "Rain");
    EXPECT_EQ(first->get_size(), 64);
    EXPECT_EQ(second->get_name(), "Rain 1");
    EXPECT_EQ(second->get_size(), 32);
    const TMIDI_Channel& channel = workspace->composition().channel(2);
    // The channel is bound to the first of the two equally named vectors; the use counts below
    // show that the renamed one is bound nowhere.
    EXPECT_EQ(channel.vector(aspect_notes), first);
    EXPECT_EQ(channel.aspect(aspect_notes).maximum(), 90);
    EXPECT_EQ(channel.patch(), 5);
    EXPECT_EQ(channel.channel_name(), "Drops");
    EXPECT_EQ(first->get_use_count(), 1);
    EXPECT_EQ(second->get_use_count(), 0);
    EXPECT_EQ(workspace->caption(), "a Velutone - hand_written.vlt");
    EXPECT_EQ(workspace->file_name(), source_fixture("hand_written.vlt"));
    // The two flags part here: after a load the piece counts as unmodified, yet regenerate() is
    // on.
    EXPECT_FALSE(workspace->modified());
    EXPECT_TRUE(workspace->regenerate());
    EXPECT_FALSE(vector_info().extended_format);
}

// Texts a user, another editor or an older program may hand over, each with the vectors it must give.
TEST_F(Project_File_Test, HandWrittenOdditiesLoad) {
    const std::string end = "[No more vectors]\n";
    struct Case {
        const char* name;
        // A vector's name may itself hold an equals sign: "Henon: Tide=Moon = 300" must give
        // Tide=Moon, not Tide.
        std::string text;
        // The expected names are UTF-8. In the 8-bit row the bytes E9 and 80 are no valid UTF-8,
        // so that line is read as Windows-1252 and they become C3 A9 and E2 82 AC, while the name
        // in the section before it keeps its bytes. The encoding is thus chosen line by line, not
        // once for the file.
        std::vector<std::string> vectors;
        // 256 is the default and is expected in the rows that have no Tempo line.
        int tempo;
    } cases[] = {
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Tempo = 100\n[End Global]\n\nHenon: Map = 16\n[End]\n\n" +
             end,
         {"Map"},
         100},
        {"\"=\" in names",
         "[End Global]\n\nHenon: Tide=Moon = 300\n[End]\n\nLindenmayer: a=b = 10\nDepth = 2\nAngle = "
         "30\nName  = a=b\n"
         "Axiom = F\n\n[Start Rules]\nF = F+F\n[End]\n\n" +
             end,
         {"Tide=Moon", "a=b"},
         256},
        {"one 8-bit line among UTF-8 lines",
         "[End Global]\n\nHenon: Gr\xC3\xBC\xC3\x9F = 16\n[End]\n\nHenon: Caf\xE9 \x80 = 16\n[End]\n\n" + end,
         {"Gr\xC3\xBC\xC3\x9F", "Caf\xC3\xA9 \xE2\x82\xAC"},
         256},
        {"a Lindenmayer depth that cannot be read drops that section alone",
         "[End Global]\n\nLindenmayer: Bush = 10\nDepth = deep\nAngle = 30\nName  = Bush\nAxiom = F\n\n"
         "[Start Rules]\nF = F+F\n[End]\n\nHenon: After = 16\n[End]\n\n" +
             end,
         {"After"},
         256},
        {"and so does an angle",
         "[End Global]\n\nLindenmayer: Bush = 10\nDepth = 2\nAngle = wide\nName  = Bush\nAxiom = F\n\n"
         "[Start Rules]\nF = F+F\n[End]\n\nHenon: After = 16\n[End]\n\n" +
             end,
         {"After"},
         256},
        {"many blank lines",
         "[End Global]\n" + std::string(200000, '\n') + "Henon: Map = 16\n[End]\n" +
             std::string(200000, '\n') + end,
         {"Map"},
         256},
    };
    for (const auto& c : cases) {
        load_text(c.text);
        std::vector<std::string> names;
        for (int i = 0; i < vectors.count(); ++i)
            names.push_back(vectors.find_vector_by_index(i)->get_name());
        EXPECT_EQ(names, c.vectors) << c.name;
        EXPECT_EQ(workspace->tempo(), c.tempo) << c.name;
        // A dropped section may leave a message of its own, so the list need not be empty; only
        // the report of a failed load is ruled out.
        for (const std::string& message : ui.messages)
            EXPECT_EQ(message.find("Cannot load"), std::string::npos) << c.name << ": " << message;
        // Without this, the messages of one text would be held against the next.
        ui.messages.clear();
    }
}

// Many vectors of one name are each given the next free number.
TEST_F(Project_File_Test, ManyVectorsOfOneNameAreNumbered) {
    std::string text = "[End Global]\n\n";
    for (int i = 0; i < 1000; ++i)
        text += "Henon: Rain = 4\n[End]\n\n";
    ASSERT_TRUE(load_text(text + "[No more vectors]\n"));
    ASSERT_EQ(vectors.count(), 1000);
    EXPECT_EQ(vectors.find_vector_by_index(0)->get_name(), "Rain");
    EXPECT_EQ(vectors.find_vector_by_index(1)->get_name(), "Rain 1");
    // The first vector keeps the bare name, so from index 1 on the number equals the index and
    // 1000 vectors end at Rain 999.
    EXPECT_EQ(vectors.find_vector_by_index(999)->get_name(), "Rain 999");
}

// A directory, a FIFO or a huge file is no project, and reading it must neither block nor fill memory.
TEST_F(Project_File_Test, WhatIsNoRegularFileOfSaneSizeIsNoProject) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.vlt"));
    // Opening a FIFO for reading normally blocks until some process opens it for writing. Nobody
    // does so here, so a loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(path("pipe.vlt").c_str(), 0600), 0);
    write_program_file("huge.vlt", "Extended = On\n[End Global]\n\n[No more vectors]\n");
    // The file starts with the text of a project and is then grown with zero bytes to one byte
    // past largest_text_file, so the check meets the limit itself and not a size far beyond it.
    std::filesystem::resize_file(path("huge.vlt"), largest_text_file + 1);
    for (const char* name : {"folder.vlt", "pipe.vlt", "huge.vlt"}) {
        ui.messages.clear();
        EXPECT_FALSE(workspace->load_project(path(name))) << name;
        // The whole list is compared, so each path must give this one message and no other.
        EXPECT_EQ(ui.messages, std::vector<std::string>{cannot_load(
                                   path(name), "EApplication_Error. The file is not a Velutone file.")})
            << name;
    }
}

// With Extended = On a section begins with lines common to the kinds, here Color, and three dots
// end them before the kind's own lines such as Seed or a.
TEST_F(Project_File_Test, ExtendedProjectReadsTheCommonLines) {
    ASSERT_TRUE(load_text("Extended = On\r\nTempo = 256\r\n[End Global]\r\n\r\n"
                          "Brown Noise: Mud = 40\r\nColor = 255\r\n...\r\nSeed = 5\r\n[End]\r\n\r\n"
                          "Henon: Map = 30\r\nColor = 65280\r\n...\r\na = 1.3\r\n[End]\r\n\r\n"
                          "[No more vectors]\r\n\r\n[End of Global]\r\n\r\n[End of MIDI]\r\n"));
    ASSERT_EQ(vectors.count(), 2);
    EXPECT_EQ(vectors.find_vector_by_name("Mud")->get_colour(), 255u);
    EXPECT_EQ(vectors.find_vector_by_name("Map")->get_colour(), 65280u);
    // The flag describes the file being read, so it must be off again once the load is done.
    EXPECT_FALSE(vector_info().extended_format);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Project_File_Test, TempoIsTakenAsWrittenAndDefaultsTo256) {
    struct Case {
        const char* global_lines;
        int tempo, bar; // the bar has the positions 32..1024 only
    } cases[] = {{"Tempo = 5000\n", 5000, 1024},
                 {"Beats = 4\n", 256, 256},
                 {"Tempo = 7\n", 7, 32},
                 {"Tempo=  32 \n", 32, 32}};
    for (const auto& c : cases) {
        // A tempo of 500 is set before each load, so the 256 in the row without a Tempo line can
        // only come from the load and not from the row before.
        workspace->tempo_changed(500);
        ASSERT_TRUE(load_text(std::string(c.global_lines) + "[End Global]\n\n[No more vectors]\n"))
            << c.global_lines;
        EXPECT_EQ(workspace->tempo(), c.tempo) << c.global_lines;
        EXPECT_EQ(workspace->controls().tempo_position, c.bar) << c.global_lines;
    }
    ASSERT_TRUE(workspace->write_file(path("tempo.vlt")));
    // Offset 15 skips "Extended = On" and its CRLF, 13 + 2 bytes. The G is the start of the Global
    // line and shows that nothing follows the number. The 32 comes from the last row of the loop,
    // whose extra blanks are gone.
    EXPECT_EQ(read("tempo.vlt").substr(15, 13), "Tempo = 32\r\nG");
    load_text("Tempo = 5000\n[End Global]\n\nWhite Noise: Rain = 16\nSeed = 2\n[End]\n\n[No more vectors]\n\n"
              "[End of Global]\n\nChannel = 1\nVector = Rain\n[End Aspect]\n[End of MIDI]\n");
    // The file has to be written before compose(), which changes the workspace's tempo from 5000
    // to 1024.
    ASSERT_TRUE(workspace->write_file(path("tempo.vlt")));
    EXPECT_EQ(read("tempo.vlt").substr(15, 15), "Tempo = 5000\r\nG");
    // The piece is generated at the tempo the bar can show.
    EXPECT_TRUE(workspace->compose());
    EXPECT_EQ(workspace->tempo(), 1024);
    EXPECT_EQ(workspace->player().tempo(), 1024);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(Project_File_Test, SoundcardSelectsTheLastEqualPortElseTheFirst) {
    struct Case {
        const char* value;
        int selection;
    } cases[] = {{"Port B", 1}, {"Port A", 0}, {"Port C", 0}, {"", 0}};
    for (const auto& c : cases) {
        // Selects the other port first, 0 for Port B and 1 for the rest, so a load that left the
        // selection alone would fail the check.
        workspace->port_selection_changed(1 - c.selection);
        // The text ends with the global section, which is enough for a load to succeed.
        ASSERT_TRUE(load_text(std::string("Soundcard = ") + c.value + "\n[End Global]\n"));
        EXPECT_EQ(workspace->controls().soundcard_selection, c.selection) << c.value;
    }
}

// Every failure names the file, the error's class and its text, and leaves an empty piece.
TEST_F(Project_File_Test, MalformedProjectsLeaveAnEmptyPiece) {
    // A valid section that several rows put before the faulty part; if it stayed loaded after the
    // failure, the count below would not be 0.
    const std::string good_vector = "White Noise: Rain = 16\nSeed = 2\n[End]\n\n";
    struct Case {
        // Markers must match to the letter: a single blank after [No more vectors] is enough for
        // an EConvertError. With Extended = On, a section without the three dots is an EIO.
        std::string text;
        // Only the start of the error, compared as a prefix. Some rows stop after the class, so
        // that the wording behind it may change.
        std::string error;
    } cases[] = {
        {"[End Global]\n\n" + good_vector + "Purple Noise: Haze = 10\n[End]\n[No more vectors]\n",
         "EApplication_Error. The file is not a Velutone file. Unknown vector: Purple Noise"},
        {"Extended = On\n[End Global]\n\nWhite Noise: Rain = 16\nColor = 1\n...\n[End]\n\nViolet: x = "
         "3\n[End]\n",
         "EApplication_Error. The file is not a Velutone file. Unknown vector: Violet"},
        {"Extended = On\n[End Global]\n\n" + good_vector + "[No more vectors]\n",
         "EIO. Not a legal Velutone file."},
        {"[End Global]\n\n" + good_vector + "[No more vectors] \n\n[End of Global]\n\n[End of MIDI]\n",
         "EConvertError. "},
        {"Tempo = fast\n[End Global]\n", "EConvertError. "},
        {"Measures = 40000\n[End Global]\n", "ERangeError. "},
        {"[End Global]\n\nWhite Noise: Rain = many\n[End]\n", "EConvertError. "},
        {"[End Global]\n\nWhite Noise: Rain = 2000000000\n[End]\n", "ERangeError. "},
        {"[End Global]\n\nHenon: Map = 20000001\n[End]\n", "ERangeError. A vector holds at most 20000000"},
        // A count inside the section has the header's limit: these once hung or took gigabytes.
        {"[End Global]\n\nWhite Noise: Rain = 16\nSize = 2147483647\n[End]\n", "ERangeError. "},
        {"[End Global]\n\nfBM: Hill = 16\nSize = 1e9\n[End]\n", "ERangeError. A vector holds at most"},
        {"[End Global]\n\nHenon: Map = 16\nSize = 30000000\n[End]\n", "ERangeError. A vector holds at most"},
        // What is not a project: no global section at all.
        {"", "EApplication_Error. The file is not a Velutone file."},
        {"Tempo = 100\nBeats = 5\n", "EApplication_Error. The file is not a Velutone file."},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR", "EApplication_Error. The file is not a Velutone file."},
        {"MThd\0\0\0\x06\0\x01\0\x02\0\x60MTrk", "EApplication_Error. The file is not a Velutone file."},
        // Numbers beyond the header's count.
        {"[End Global]\n\nData: Row = 3\n1 2 3 4\n\n[No more vectors]\n",
         "EInOutError. Vector Row has more "
         "numbers than the 3 its header counts"},
        {"[End Global]\n\nData: Row = 2\n1 2\n3\n\n[No more vectors]\n", "EInOutError. Vector Row has more"},
        // A dimension past the vector's three.
        {"[End Global]\n\nHenon: Map = 16\n[End]\n\n[No more vectors]\n\n[End of Global]\n\nChannel = 1\n"
         "Vector = Map\nDimension = 3\n[End Aspect]\n[End of MIDI]\n",
         "ERangeError. Dimension 3 of an aspect is none of 0, 1 and 2"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        // Moves the tempo away from its default, so that 256 below proves that the failed load
        // reset it.
        workspace->tempo_changed(400);
        EXPECT_FALSE(load_text(c.text, "broken.vlt")) << c.text;
        // This has to be an ASSERT, since messages[0] is read next and must exist.
        ASSERT_EQ(ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(ui.messages[0].substr(0, cannot_load(path("broken.vlt"), c.error).size()),
                  cannot_load(path("broken.vlt"), c.error))
            << ui.messages[0];
        // Some rows fail late: Dimension = 3 stands in the channel part, when the section of Map
        // has already been read. A failed load must therefore leave the container empty and not
        // merely stop reading.
        EXPECT_EQ(vectors.count(), 0) << c.text;
        EXPECT_EQ(workspace->tempo(), 256) << c.text;
        EXPECT_EQ(workspace->file_name(), "") << c.text;
        EXPECT_EQ(workspace->caption(), "a Velutone") << c.text;
        EXPECT_FALSE(workspace->modified());
        EXPECT_FALSE(vector_info().extended_format) << c.text;
    }
}

TEST_F(Project_File_Test, CountsBeyondSixteenBitsLoad) {
    // 40000 is past 32767, the largest signed 16-bit number. As a vector's count it loads, while
    // Measures = 40000 is a range error in MalformedProjectsLeaveAnEmptyPiece.
    ASSERT_TRUE(
        load_text("[End Global]\n\nWhite Noise: Rain = 40000\nSeed = 2\n[End]\n\n[No more vectors]\n"));
    ASSERT_EQ(vectors.count(), 1);
    EXPECT_EQ(vectors.find_vector_by_index(0)->get_size(), 40000);
}

// What the program makes, it reads back: the palette's L-system at depth 7 and a long row of numbers
// are far beyond 16 bits.
TEST_F(Project_File_Test, LargeVectorsOfTheProgramsOwnProducersReadBack) {
    auto tree = make_palette_lindenmayer();
    tree->set_parameter("Depth", 7);
    ASSERT_NE(workspace->vector_list().add(std::move(tree)), nullptr);
    auto row = std::make_unique<TData_Vector>(70000);
    for (int i = 1; i <= 70000; ++i)
        row->set_value(i, i % 97);
    ASSERT_NE(workspace->vector_list().add(std::move(row)), nullptr);
    const std::int32_t drawing = vectors.find_vector_by_index(0)->get_size();
    // The size is taken from the program and not written into the test; this check makes sure that
    // the drawing stays far enough past 16 bits for the test to mean something.
    ASSERT_GT(drawing, 100000);
    ASSERT_TRUE(workspace->write_file(path("big.vlt")));
    ASSERT_TRUE(workspace->load_project(path("big.vlt"))) << (ui.messages.empty() ? "" : ui.messages.back());
    ASSERT_EQ(vectors.count(), 2);
    EXPECT_EQ(vectors.find_vector_by_index(0)->get_size(), drawing);
    EXPECT_EQ(vectors.find_vector_by_index(1)->get_size(), 70000);
    // value_at counts from 1 like set_value: place 69999 holds 69999 % 97 = 62 and is the last but
    // one of the 70000.
    EXPECT_EQ(vectors.find_vector_by_index(1)->value_at(69999), 69999 % 97);
}

// A complex map's size follows its grid, so a saved 200 x 200 map must read back although its
// count does not fit 16 bits.
TEST_F(Project_File_Test, LargeComplexMapReadsBack) {
    // The header's count is the product of the two sizes, 200 * 200 = 40000. The section has no
    // Color line, so the common lines may be left out, but the three dots still stand before the
    // map's own.
    ASSERT_TRUE(load_text("Extended = On\n[End Global]\n\nMandelbrot: Big = 40000\n...\nx (size) = 200\ny (size) = 200\n"
                          "[End]\n\n[No more vectors]\n"));
    ASSERT_EQ(vectors.count(), 1);
    EXPECT_EQ(vectors.find_vector_by_index(0)->get_size(), 40000);
}

// The end of the file may stand in for [No more vectors] and all that follows it. This does not
// hold for [End Global]: a text without it is refused as no project.
TEST_F(Project_File_Test, MissingEndMarkersStopAtTheEndOfTheFile) {
    ASSERT_TRUE(load_text(
        "[End Global]\n\nWhite Noise: Rain = 16\nSeed = 2\n[End]\n\nBrown Noise: Mud = 8\n[End]\n"));
    EXPECT_EQ(vectors.count(), 2);
}

TEST_F(Project_File_Test, LoadVectorsKeepsTheSettingsAndAddsTheVectors) {
    ASSERT_TRUE(load_text("Tempo = 300\nTone scale = Minor\nTransposition = d\n[End Global]\n\n"
                          "White Noise: Rain = 16\nSeed = 2\n[End]\n\n[No more vectors]\n",
                          "piece.vlt"));
    // Every global line here differs from what piece.vlt set, and a channel part binds Mud, so
    // anything load_vectors took over besides the vectors would show in the checks below.
    write_program_file("more.vlt",
                       "Extended = On\nTempo = 100\nTone scale = Dorian\nTransposition = e\nGlobal = On\n"
                       "[End Global]\n\nWhite Noise: Rain = 20\nColor = 7\n...\nSeed = 4\n[End]\n\n"
                       "Brown Noise: Mud = 8\nColor = 9\n...\n[End]\n\n[No more vectors]\n\n"
                       "[End of Global]\n\nChannel = 1\nVector = Mud\n[End Aspect]\n[End of MIDI]\n");
    // load_vectors takes no path; the file it reads is the one queued here in the recording user
    // interface.
    ui.files.push_back(path("more.vlt"));
    workspace->load_vectors();
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(vectors.count(), 3);
    EXPECT_EQ(vectors.find_vector_by_index(1)->get_name(), "Rain 1");
    EXPECT_EQ(vectors.find_vector_by_index(1)->get_colour(), 7u);
    EXPECT_EQ(workspace->tempo(), 300);
    EXPECT_EQ(workspace->controls().tone_scale_selection, 1);
    EXPECT_EQ(workspace->controls().tonica_selection, 2);
    EXPECT_FALSE(vector_info().global_range);
    EXPECT_EQ(workspace->composition().channel(1).vector(aspect_notes), nullptr);
    // The piece keeps its own file name but counts as modified, since piece.vlt does not hold the
    // two added vectors.
    EXPECT_EQ(workspace->file_name(), path("piece.vlt"));
    EXPECT_EQ(settings->last_dir(), dir.path().toStdString());
    EXPECT_TRUE(workspace->modified());
    EXPECT_FALSE(vector_info().extended_format);
}

// Unlike load_project, load_vectors does not empty the piece on an error: Rain was complete before
// the unknown kind Grey and stays. The message is the error's bare text, without the file's path
// or the error's class.
TEST_F(Project_File_Test, LoadVectorsKeepsWhatWasReadBeforeAFailure) {
    write_program_file("bad.vlt",
                       "[End Global]\n\nWhite Noise: Rain = 20\n[End]\n\nGrey: x = 4\n[No more vectors]\n");
    ui.files.push_back(path("bad.vlt"));
    workspace->load_vectors();
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The file is not a Velutone file. Unknown vector: Grey"});
    EXPECT_EQ(vectors.count(), 1);
}

// With the Global mode on, vectors added from a file share the ranges like the ones already there.
TEST_F(Project_File_Test, LoadVectorsInGlobalModeWidensTheSharedRanges) {
    ASSERT_TRUE(load_text("[End Global]\n\nData: Small = 2\n1 2\n\n[No more vectors]\n"));
    workspace->toggle_global();
    ASSERT_EQ(vector_info().global_max[dimension_y], 2);
    // Wide reaches past Small's range of 1 to 2 on both sides, so both shared limits have to move,
    // to -50 and 75.
    write_program_file("wide.vlt", "[End Global]\n\nData: Wide = 3\n-50 0 75\n\n[No more vectors]\n");
    ui.files.push_back(path("wide.vlt"));
    workspace->load_vectors();
    ASSERT_EQ(vectors.count(), 2);
    EXPECT_TRUE(vector_info().global_range);
    EXPECT_EQ(vector_info().global_min[dimension_y], -50);
    EXPECT_EQ(vector_info().global_max[dimension_y], 75);
    TVector* wide = vectors.find_vector_by_name("Wide");
    EXPECT_EQ(wide->get_min(), -50);
    EXPECT_EQ(wide->get_max(), 75);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(Project_File_Test, GlobalModeComesBackOnInAFreshProgram) {
    build_piece(*workspace);
    ASSERT_FALSE(HasFatalFailure());
    const int count = vectors.count();
    workspace->toggle_global();
    ASSERT_TRUE(vector_info().global_range);
    // These are copies, not references: vector_info() is shared, and its values are to be compared
    // after the restart and the load.
    const auto low = vector_info().global_min, high = vector_info().global_max;
    ASSERT_TRUE(workspace->write_file(path("global.vlt")));
    EXPECT_NE(read("global.vlt").find("\r\nGlobal = On\r\n"), std::string::npos);

    // Starts the fixture's program anew with Global mode off, so the mode and the ranges checked
    // below must come from the file.
    start();
    EXPECT_FALSE(vector_info().global_range);
    ASSERT_TRUE(workspace->load_project(path("global.vlt")));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    EXPECT_EQ(vectors.count(), count);
    EXPECT_TRUE(vector_info().global_range);
    EXPECT_EQ(vector_info().global_min, low);
    EXPECT_EQ(vector_info().global_max, high);
    EXPECT_TRUE(workspace->transport().global_down);
    EXPECT_EQ(workspace->transport().global_hint, "Switch global off");

    // The load must work in the other direction too: Global = Off ends the mode that the previous
    // project switched on, and the transport's button follows.
    ASSERT_TRUE(load_text("Global = Off\n[End Global]\n"));
    EXPECT_FALSE(vector_info().global_range);
    EXPECT_FALSE(workspace->transport().global_down);
}

} // namespace
