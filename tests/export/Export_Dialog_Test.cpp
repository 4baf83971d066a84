// File › Export… on a real main window: the dialog's Export renders audio off the UI thread behind a
// progress dialog, and cancelling it or failing leaves no file and keeps the dialog open.
#include "Decoded_Audio.h"
#include "Export_Dialog.h"
#include "Window_Fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

// Runs the export dialog over a project opened in the main window, with "first.wav" in the test's
// own folder as the proposed file.
class Export_Dialog_Test : public Window_Test {
protected:
    void SetUp() override {
        // A skip returns before the dialog is made. TearDown still runs then, and resetting an
        // empty pointer does nothing.
        if (find_soundfont().empty()) GTEST_SKIP() << "no SoundFont installed";
        open_window(program_dir + "Examples/Henon harp.vlt");
        dialog = std::make_unique<TExport_Dialog>(main->workspace(), path("first.wav"), main);
        dialog->show();
    }
    void TearDown() override {
        // The dialog was built on the main window and its workspace, so it goes before the base
        // class tears down.
        dialog.reset();
        Window_Test::TearDown();
    }
    void type_file(const std::string& name) {
        // Key clicks pass through the field's own input handling and so count as typing, which
        // setText would not. The field is emptied first because the keys add to what is there.
        dialog->file_field()->clear();
        QTest::keyClicks(dialog->file_field(), QString::fromStdString(name));
    }
    // The folder's files; the exports must leave no temporary file beside them.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        // Directory order is unspecified, so a comparison with a fixed list only holds for a
        // single file. The settings file is left out because it is no result of an export.
        for (const auto& entry : fs::directory_iterator(folder.path().toStdString()))
            if (entry.path().filename() != "settings.ini") names.push_back(entry.path().filename().string());
        return names;
    }
    std::unique_ptr<TExport_Dialog> dialog;
};

TEST_F(Export_Dialog_Test, ExportRendersADecodableFileAndLeavesTheProjectAsItWas) {
    auto* item = main->findChild<QAction*>("Export1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled()) << "the shell offers the export dialog";
    const std::string caption = main->workspace().caption();
    type_file(path("Harp.WAV"));
    EXPECT_EQ(dialog->format_label()->text(), "WAV audio");
    ASSERT_TRUE(dialog->normalize_switch()->isEnabled());
    EXPECT_TRUE(dialog->normalize_switch()->isChecked());
    // The checks below rely on click() returning only when the export is over, although the
    // rendering runs on another thread.
    dialog->export_button()->click();

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->exported(), path("Harp.WAV"));
    EXPECT_EQ(files(), std::vector<std::string>{"Harp.WAV"});
    const TDecoded_Audio decoded = decode_audio(path("Harp.WAV"));
    // 44100 frames are one second at 44.1 kHz, so a nearly empty file fails.
    EXPECT_GT(decoded.frames, 44100);
    EXPECT_GT(decoded.peak, 0.2f) << "normalised, not the synthesizer's quiet level";
    EXPECT_EQ(main->workspace().caption(), caption);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Export_Dialog_Test, CancellingTheRenderLeavesNothingAndTheDialogOpen) {
    type_file(path("Harp.flac"));
    // The user's click, as soon as the progress dialog shows (composing lets events through before).
    QTimer user;
    bool clicked = false;
    // Runs from the event loop while the click on Export below is still in progress. Until the
    // progress dialog exists and is visible, each tick returns early; after the one cancel, the
    // flag stops further ticks. A failed ASSERT here leaves only this lambda, not the test, which
    // is why the flag is checked again afterwards.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* progress = dialog->findChild<QProgressDialog*>("Export_Progress");
        if (!progress || !progress->isVisible() || clicked) return;
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        clicked = true;
    });
    // Must start before the click, which does not return until the export has ended.
    user.start(5);
    dialog->export_button()->click();
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(files().empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->exported().empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Export_Dialog_Test, AFailedRenderSaysSoAndATypedNameOfAFileAsksFirst) {
    // The folder "missing" does not exist, so the file cannot be created there.
    type_file(path("missing/Harp.ogg"));
    dialog->export_button()->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 matches only at the start, so the message may go on with a reason
    // after the path.
    EXPECT_EQ(ui.messages[0].rfind("Cannot write: " + path("missing/Harp.ogg"), 0), 0u) << ui.messages[0];
    EXPECT_TRUE(dialog->isVisible());

    // A typed name of an existing file: "No" keeps the file as it was.
    { std::ofstream(path("kept.mid")) << "mine"; }
    type_file(path("kept.mid"));
    // Answers are queued ahead, because the question is asked and answered inside the click.
    ui.answers.push_back(TAnswer::no);
    dialog->export_button()->click();
    ASSERT_EQ(ui.questions.size(), 1u);
    // Still the 4 bytes of "mine", so refusing left the file untouched.
    EXPECT_EQ(fs::file_size(path("kept.mid")), 4u);
    // "Yes" replaces it with the piece.
    ui.answers.push_back(TAnswer::yes);
    dialog->export_button()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_GT(fs::file_size(path("kept.mid")), 4u);
}

TEST_F(Export_Dialog_Test, ANameThatExportsNothingDisablesExportAndTheSwitchFollowsAudio) {
    // Normalising is offered for audio alone: "a.mid" can be exported but leaves the switch
    // disabled. A project name or a name without an extension disables both.
    struct {
        const char* name;
        bool can_export, normalize;
    } const cases[] = {{"a.vlt", false, false},
                       {"a", false, false},
                       {"a.MXL", true, false},
                       {"a.mid", true, false},
                       {"a.ogg", true, true}};
    for (const auto& c : cases) {
        type_file(path(c.name));
        EXPECT_EQ(dialog->export_button()->isEnabled(), c.can_export) << c.name;
        EXPECT_EQ(dialog->normalize_switch()->isEnabled(), c.normalize) << c.name;
    }
}

} // namespace
