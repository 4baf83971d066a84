#pragma once
// The application-wide settings: read from the per-user settings store at start, written back in groups
// when they change or when the program ends. Also knows the program directory and the user's name and
// company that generated pieces carry in their copyright notice.
#include "synth/Synth_Port.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QSettings;

struct TWindow_Placement {
    std::int16_t left = -1, top = -1, height = -1, width = -1;
    std::int16_t separator_v = -1, separator_h = -1;
    std::int16_t state = 0; // 0 normal, 1 minimised, 2 maximised
};

class TGlobal {
public:
    // user_store: the per-user key; machine_store: installation data (may be null);
    // program_dir: where Patch.ini, Scale.ini and Examples live (empty when none was found). The Open and
    // Save dialogs start in the user's Music or home folder until a folder was chosen: the program
    // folder of an installed program is read-only.
    // user_data_dir: where the user's own copies of the program's files go (empty: nowhere).
    TGlobal(std::unique_ptr<QSettings> user_store, std::unique_ptr<QSettings> machine_store,
            std::string program_dir, std::string user_data_dir = {});
    ~TGlobal();

    void read_settings();
    void read_placement();
    void write_placement();
    void write_recent();
    void write_defaults();
    void set_splash_music(const std::string& file);
    void set_midi_out_port(std::int16_t port);
    void set_colors(std::int32_t count);
    // The name and company of the copyright notice, kept in the user's settings, where they take the
    // place of the installation's.
    void set_user_name(const std::string& name);
    void set_user_company(const std::string& company);
    // The built-in synthesizer's choices; the synthesizer takes them at its next Play.
    void set_sound(const TSynth_Settings& sound);
    const TSynth_Settings& sound() const { return sound_; }

    const std::string& version() const { return version_; }
    const std::string& splash_music() const { return splash_music_; }
    const std::string& support_address() const { return support_address_; }
    const std::string& web_address() const { return web_address_; }
    std::int16_t midi_out_port() const { return midi_out_port_; }
    std::int32_t colors_setting() const { return colors_setting_; }
    TWindow_Placement& window_placement() { return placement_; }
    std::array<std::string, 4>& recent_files() { return recent_files_; }
    std::string& last_dir() { return last_dir_; }
    bool& show_wizard() { return show_wizard_; }
    const std::string& program_dir() const { return program_dir_; }
    const std::string& user_data_dir() const { return user_data_dir_; }
    const std::string& user_name() const { return user_name_; }
    const std::string& user_company() const { return user_company_; }

private:
    bool try_read_settings();
    bool try_read_placement();
    void read_installation_data();
    void read_sound();

    std::unique_ptr<QSettings> store_;
    std::unique_ptr<QSettings> machine_;
    std::string version_ = "2.0";
    std::string splash_music_ = "Splash.mid";
    // Empty until the user or a distribution configures them: the menu items then open the user guide
    // and the examples folder instead of an address that leads nowhere.
    std::string support_address_;
    std::string web_address_;
    std::int16_t midi_out_port_ = -1;
    std::int32_t colors_setting_ = 255;
    TWindow_Placement placement_;
    std::array<std::string, 4> recent_files_;
    std::string last_dir_;
    bool show_wizard_ = true;
    std::string program_dir_;
    std::string user_data_dir_;
    TSynth_Settings sound_;
    std::string user_name_;
    std::string user_company_;
};

// The process-wide settings object; created on first use with the real store and program directory.
TGlobal& global();
// Replaces the process-wide settings object (start-up, tests).
void install_global(std::unique_ptr<TGlobal> settings);
