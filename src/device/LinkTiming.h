#pragma once
#include <chrono>
#include <cstddef>

// Every time-out and pause of the ergometer link in one place. The defaults are
// the values the ergometers are built for; tests install shorter ones so that a
// silent exchange does not cost 200 ms each time.
struct LinkTiming {
    using ms = std::chrono::milliseconds;

    // A read of n bytes waits at most n * readPerByte + readConstant for them.
    // Replies are read one byte at a time, so the silence that ends a reply is
    // readPerByte + readConstant.
    ms readPerByte{2};
    ms readConstant{200};
    // A write of n bytes (and the wait for output to drain) may take
    // n * writePerByte + writeConstant.
    ms writePerByte{1};
    ms writeConstant{200};
    // A device that never falls silent would keep a reply growing for ever;
    // a reply reaching this many bytes, or still running after replyLimit,
    // counts as a failed read. At 4800 baud the byte cap alone would take 8.5 s.
    std::size_t replyCap = 4096;
    ms replyLimit{2000};

    // Pause before the environment commands, and between "env\r" and reading its listing.
    ms commandPause{10};
    ms listingPause{500};
    // Model detection: pause after "id\r" and after "AT\r\n"; the BRIO identity's pause after "modelname\r".
    ms idPause{200};
    ms atPause{500};
    ms modelnamePause{200};
    // The polling thread's rest after a turn that brought no complete reading
    // (a port error, silence, garbage), so a vanished port does not make it spin.
    ms failedTurnPause{200};
    // A complete reading stands for the present this long: a test's one-second
    // sample never holds a value older than its second, also while a turn
    // hangs (a line that never falls silent takes replyLimit to fail).
    ms readingLifetime{1000};
    // Without a complete reading for this long the link counts as lost (and
    // the windows say so); the next complete reading finds it again.
    ms linkLostAfter{2000};

    ms ReadWait(std::size_t bytes) const { return readConstant + readPerByte * static_cast<long>(bytes); }
    ms WriteWait(std::size_t bytes) const { return writeConstant + writePerByte * static_cast<long>(bytes); }

    // The timing new connections take. Process-wide so that objects built deep
    // inside the link (the factory, the anaerobic port) pick up a test's values.
    static LinkTiming Current();
    static void SetCurrent(const LinkTiming& timing);
};
