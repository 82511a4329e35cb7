// Command-line front end of the simulated ergometer, for trying the program
// without hardware:
//   ergosim --profile v11 --hr 70,95@30,120@60 --rpm 60
//   ergosim --profile special --power-cycle 5     (switched off and on after 5 s)
//   ergosim --sprint --magnets 6 --rpm 0,130@5 --hr 150
//   ergosim --hr 120 --rpm 60 --fault silent@60-90 (no answer from 60 s to 90 s)
//   ergosim --count 3 --hr 140                     (COM5, COM6 and COM7)
// prints the device paths and the TESVAL_PORTS value to start the program with,
// then shows the traffic until interrupted.
//   ergosim --r40e astrand --sex M --watts 150 --hr 140
// streams the USB frames of a test that the ergometer runs by itself instead,
// printing the socket and the TESVAL_USB_FRAMES value.
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ergosim/Fault.h"
#include "ergosim/FrameServer.h"
#include "ergosim/PortsValue.h"
#include "ergosim/Simulator.h"

namespace {

// The one object the signal handler writes. A volatile sig_atomic_t is what a handler may set
// portably; the waiting loops poll it and do the actual shutdown in normal code.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

// Makes traffic printable on one line: the bytes 'A', CR, 0xE0 become A\r\xE0. A backslash in the
// data passes through unchanged, so the text is for reading and cannot be turned back into bytes
// with certainty.
std::string Visible(const std::string& bytes) {
    std::string out;
    // The unsigned type matters for bytes from 0x80 up: as negative chars they would be
    // sign-extended and print as FFFFFF80 instead of 80.
    for (const unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c < 32 || c >= 127) {
            // An escape is four characters and the terminating null, so eight bytes leave room.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else out += static_cast<char>(c);
    }
    return out;
}

// The adjacent literals join into one string, which --help sends to stdout and Usage to stderr.
// The defaults quoted here are set elsewhere, for example the port in main, and have to be kept in
// step by hand.
const char kHelp[] =
    "usage: ergosim [OPTION]...\n"
    "A simulated ergometer on a pseudo-terminal. Prints the terminal's path and the\n"
    "TESVAL_PORTS value that points the program at it, then the traffic until Ctrl+C.\n"
    "\n"
    "  --port N            serial port number the program should see (default 5: COM5)\n"
    "  --count N           N ergometers alike, on the ports from --port up; their\n"
    "                      traffic lines start with the port name (default 1)\n"
    "  --profile NAME      firmware to answer as: v11 (default), v12, v12-brio, v20, v3,\n"
    "                      v10, special, unknown, silent, sprint\n"
    "  --echo              echo every received byte, as some firmware does\n"
    "  --prompt TEXT       prompt sent after each reply\n"
    "  --id TEXT           identification text of the ergometer\n"
    "  --servo on|off|held|no\n"
    "                      state of the servo (held: off whatever is sent; no: the\n"
    "                      model has none)\n"
    "  --hr SCRIPT         heart rate over time\n"
    "  --rpm SCRIPT        cadence over time\n"
    "  --power W           power reading in watts\n"
    "  --force F           force reading\n"
    "  --never-silent      never stop sending after a reply (a faulty line)\n"
    "  --power-cycle SECONDS  answer as after power-up: ESC [c, then the handshake,\n"
    "                      the given seconds after the start\n"
    "  --cmdtype-delay MS  delay the digit of the reply to \"env cmdtype\"\n"
    "  --unended-answer    take the terminal answer ESC [?1; without a line end\n"
    "  --cal-step MS       pause between the lines of a calibration run\n"
    "  --cal-error LINE    calibration line LINE (1-5) reads ERROR\n"
    "  --r40e KIND         stream the USB frames of a test the ergometer runs by itself,\n"
    "                      one per second from 0:00, instead of the serial line:\n"
    "                      astrand, ymca, manual or calc\n"
    "  --sex M|F           the person the ergometer tests (with --r40e; default M)\n"
    "  --watts SCRIPT      workload in watts over the test seconds (with --r40e; default 150);\n"
    "                      --hr gives its heart rate (default 140)\n"
    "  --sprint            the sprint ergometer (profile sprint): streams flywheel\n"
    "                      pulses, heart beats and start events, hears only CR\n"
    "  --magnets N         sprint: magnets on the flywheel (default 1)\n"
    "  --clock-start TICKS sprint: first reading of its 57600 Hz clock (default 0)\n"
    "  --start-delay MS    sprint: from a received CR to the start event (default 50)\n"
    "  --fault MODE@S[-E]  a line fault from second S on (until second E): disconnect\n"
    "                      (for good), silent, endless (digits without a line end),\n"
    "                      random (random bytes for every reply)\n"
    "  --quiet             do not show the traffic\n"
    "  --help              show this text and exit\n"
    "\n"
    "SCRIPT is a value or value@seconds steps, e.g. 70,95@30,120@60.\n";

// Returns the exit status 2 so that main can report a bad command line with a single return;
// failures while running give 1.
int Usage() {
    std::fputs(kHelp, stderr);
    return 2;
}

// The position in the list is the number that goes into R40Script::kind, so "manual" gives 2 and
// reordering the names would change the test that is streamed. An unknown name gives no value,
// which main answers with the usage text.
std::optional<int> R40Kind(const std::string& name) {
    const char* kinds[] = {"astrand", "ymca", "manual", "calc"};
    for (int i = 0; i < 4; ++i)
        if (name == kinds[i]) return i;
    return std::nullopt;
}

// Runs the --r40e mode from start to end and returns the exit status. The server lives inside the
// try block, so it stays alive until a signal ends the last loop and is destroyed before the
// function returns.
int StreamFrames(const ergosim::R40Script& script, bool quiet) {
    try {
        ergosim::FrameServer server;
        if (!quiet)
            server.SetTrace([](const ergosim::R40Reading& r) {
                // Workload and energy come in tenths and are split with integer arithmetic: 1505
                // prints as 150.5 W. Second 75 prints as 1:15.
                std::printf("-> %d:%02d  %d.%d W  %d bpm  %d.%d kcal\n", r.second / 60, r.second % 60,
                            r.workloadTenths / 10, r.workloadTenths % 10, r.heartRate, r.kcalTenths / 10,
                            r.kcalTenths % 10);
                std::fflush(stdout);
            });
        std::printf("%s\nTESVAL_USB_FRAMES=%s\n", server.SocketPath().c_str(), server.SocketPath().c_str());
        // Stdout is fully buffered when it goes to a pipe or file; without the flush, a script
        // waiting for the socket path would not see it while this process waits for the program.
        std::fflush(stdout);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // The ergometer's test starts with the program listening.
        while (!g_stop && !server.WaitForProgram(std::chrono::milliseconds(100))) {}
        // Reached after a stop signal too, as g_stop also ends the wait above; the loop below then
        // ends at once.
        server.Play(script);
        while (!g_stop) ::usleep(100000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ergosim: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

// Reads the whole command line first, then takes one of two ways: the USB frame stream, or one or
// more simulators on pseudo-terminals with a timer loop for faults and the power cycle. Exit
// status 0 means stopped by a signal or help shown, 1 an exception, 2 a bad command line.
int main(int argc, char** argv) {
    ergosim::Profile profile;
    std::optional<ergosim::Script> hr, rpm, watts;
    std::optional<int> r40eKind;
    bool female = false;
    int port = 5, power = 0, count = 1;
    double force = 0;
    bool quiet = false;
    // Minus one means no power cycle: the timer loop compares with -10, which its count from 0
    // does not meet. A calError of 0 likewise marks no line.
    int powerCycleAfter = -1, calStep = 300, calError = 0;
    ergosim::SprintOptions sprint;
    bool sprintOptionGiven = false;
    std::optional<ergosim::FaultPlan> fault;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tested in the condition of every option that takes a value, so an option standing last
        // without one falls through to the final else and shows the usage.
        const bool hasValue = i + 1 < argc;
        // Advances i past the value, so a branch must call it exactly once and only after hasValue
        // was true. The next argument is taken as it stands, even if it begins with dashes.
        auto value = [&] { return std::string(argv[++i]); };
        if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--profile" && hasValue) {
            const auto named = ergosim::Profile::Named(value());
            if (!named) return Usage();
            // Replaces the whole profile, so options that set single members, such as --echo or
            // --id, take effect only when they come after --profile. The same holds for --sprint.
            profile = *named;
        } else if (arg == "--port" && hasValue) {
            port = std::atoi(value().c_str());
        } else if (arg == "--count" && hasValue) {
            // atoi gives 0 for text without a number, which the check below rejects together with
            // real zeros and negative counts.
            count = std::atoi(value().c_str());
            if (count < 1) return Usage();
        } else if (arg == "--echo") {
            profile.echo = true;
        } else if (arg == "--prompt" && hasValue) {
            profile.prompt = value();
        } else if (arg == "--id" && hasValue) {
            profile.id = value();
        } else if (arg == "--servo" && hasValue) {
            profile.servo = value();
        } else if (arg == "--hr" && hasValue) {
            // Assigns and tests in one step: an unreadable script leaves hr empty and ends in the
            // usage text. When the option is repeated, the last script wins.
            if (!(hr = ergosim::ParseScript(value()))) return Usage();
        } else if (arg == "--rpm" && hasValue) {
            if (!(rpm = ergosim::ParseScript(value()))) return Usage();
        } else if (arg == "--power" && hasValue) {
            power = std::atoi(value().c_str());
        } else if (arg == "--force" && hasValue) {
            force = std::atof(value().c_str());
        } else if (arg == "--never-silent") {
            profile.neverSilent = true;
        } else if (arg == "--power-cycle" && hasValue) {
            powerCycleAfter = std::atoi(value().c_str());
        } else if (arg == "--cmdtype-delay" && hasValue) {
            profile.cmdtypeDigitDelay = std::chrono::milliseconds(std::atoi(value().c_str()));
        } else if (arg == "--unended-answer") {
            profile.terminalAnswerUnended = true;
        } else if (arg == "--cal-step" && hasValue) {
            calStep = std::atoi(value().c_str());
        } else if (arg == "--cal-error" && hasValue) {
            calError = std::atoi(value().c_str());
        } else if (arg == "--r40e" && hasValue) {
            if (!(r40eKind = R40Kind(value()))) return Usage();
        } else if (arg == "--sex" && hasValue) {
            const std::string sex = value();
            if (sex != "M" && sex != "F") return Usage();
            female = sex == "F";
        } else if (arg == "--watts" && hasValue) {
            if (!(watts = ergosim::ParseScript(value()))) return Usage();
        } else if (arg == "--sprint") {
            profile = *ergosim::Profile::Named("sprint");
        } else if (arg == "--magnets" && hasValue) {
            sprint.magnets = std::atoi(value().c_str());
            sprintOptionGiven = true;
            // The stream divides the pulse interval by the number of magnets, so 0 must not get
            // through.
            if (sprint.magnets < 1) return Usage();
        } else if (arg == "--clock-start" && hasValue) {
            // Read as decimal. SprintStream reduces its stamps modulo 2^28, so a start of
            // 268435456 gives the same stamps as 0.
            sprint.clockStart = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
            sprintOptionGiven = true;
        } else if (arg == "--start-delay" && hasValue) {
            sprint.startDelay = std::chrono::milliseconds(std::atoi(value().c_str()));
            sprintOptionGiven = true;
        } else if (arg == "--fault" && hasValue) {
            if (!(fault = ergosim::ParseFaultPlan(value()))) return Usage();
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            return Usage();
        }
    }

    // This mode returns before the serial settings are looked at: port, count, profile, sprint and
    // fault options are parsed but have no effect on it.
    if (r40eKind) {
        ergosim::R40Script script;
        script.kind = *r40eKind;
        script.female = female;
        // Without --watts or --hr the defaults already in R40Script stay.
        if (watts) script.watts = *watts;
        if (hr) script.heartRate = *hr;
        return StreamFrames(script, quiet);
    }

    // The sprint options go in after parsing, so --magnets may stand before or after --sprint.
    // Given for a profile that is not a sprint one, they are refused rather than silently ignored.
    if (profile.sprint)
        profile.sprint = sprint;
    else if (sprintOptionGiven)
        return Usage();
    // Built after parsing because --cal-step sets the pause for the whole run; the ERROR line has
    // to be put in afterwards or it would be overwritten.
    profile.calibration = ergosim::Profile::StandardCalibration(std::chrono::milliseconds(calStep));
    // Lines are numbered from 1 on the command line and from 0 in the vector: --cal-error 2
    // changes element 1. Numbers outside the run change nothing.
    if (calError >= 1 && calError <= static_cast<int>(profile.calibration.size()))
        profile.calibration[static_cast<size_t>(calError - 1)].text = "ERROR";
    try {
        std::vector<std::unique_ptr<ergosim::Simulator>> sims;
        std::vector<std::pair<int, std::string>> ports;
        for (int i = 0; i < count; ++i) {
            // Held by pointer, so a simulator keeps its address when the vector grows.
            ergosim::Simulator& sim = *sims.emplace_back(std::make_unique<ergosim::Simulator>(profile));
            if (hr) sim.ScriptHeartRate(*hr);
            if (rpm) sim.ScriptCadence(*rpm);
            sim.SetPower(power);
            sim.SetForce(force);
            // Several ergometers' lines say whose they are.
            const std::string from = count > 1 ? "COM" + std::to_string(port + i) + " " : "";
            if (!quiet)
                sim.SetTrace([from](bool incoming, const std::string& bytes) {
                    std::printf("%s%s %s\n", from.c_str(), incoming ? "<-" : "->", Visible(bytes).c_str());
                    std::fflush(stdout);
                });
            // With --port 5 and --count 3 the pairs carry 5, 6 and 7; the assignment printed below
            // covers them together.
            ports.emplace_back(port + i, sim.SlavePath());
            std::printf("%s\n", sim.SlavePath().c_str());
        }
        std::printf("%s\n", ergosim::PortsAssignment(ports).c_str());
        std::fflush(stdout);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        // Time is counted in rounds of about a tenth of a second, starting once the simulators are
        // set up: silent@60-90 switches on in round 600 and off in round 900. Equality makes each
        // switch happen once. A signal sets g_stop, and leaving the try block then destroys the
        // simulators.
        for (int tenths = 0; !g_stop; ++tenths) {
            if (tenths == powerCycleAfter * 10)
                for (auto& sim : sims) sim->PowerCycle();
            if (fault && tenths == fault->from * 10)
                for (auto& sim : sims) ergosim::SwitchFault(*sim, fault->fault, true);
            if (fault && fault->until && tenths == *fault->until * 10)
                for (auto& sim : sims) ergosim::SwitchFault(*sim, fault->fault, false);
            ::usleep(100000);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ergosim: %s\n", e.what());
        return 1;
    }
    return 0;
}
