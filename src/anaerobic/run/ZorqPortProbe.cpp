/*
 * Tests the port: the reader feeds the watch and the interpreter, the interpreter reports its
 * cadence to the watch, and TakeStatus polls that.
 */
#include "anaerobic/run/ZorqPortProbe.h"

#include "anaerobic/link/ActiveBDReader.h"
#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/BikeDataInterpreter.h"
#include "anaerobic/run/SystemFactory.h"

ZorqPortProbe::ZorqPortProbe(int samplingVariable) {
    SystemFactory& factory = SystemFactory::Instance();
    reader_ = std::make_unique<BikeDataReader>(factory.CreateBikeInterface());
    interpreter_ = std::make_unique<BikeDataInterpreter>(watch_, samplingVariable);
    // Both observers are attached before the launch, because the reader's list must not change
    // while its thread steps it.
    reader_->Attach(watch_);
    reader_->Attach(*interpreter_);
    threads_ = factory.CreateActiveObjectManager();
    readerThread_ = std::make_unique<ActiveBDReader>(*threads_, *reader_, ActiveBDReader::LinkListener{},
                                                     factory.Clock());
    readerThread_->Launch();
}

ZorqPortProbe::~ZorqPortProbe() {
    readerThread_->Stop();
    readerThread_.reset();
    threads_.reset();
    reader_->Detach(*interpreter_);
    reader_->Detach(watch_);
}

std::string ZorqPortProbe::TakeStatus() {
    // Read once, so a packet arriving during this call still counts as new next time.
    const unsigned packets = watch_.packets_;
    if (packets == seenPackets_) return "- - -";
    seenPackets_ = packets;
    return std::to_string(watch_.cadence_.load()) + " RPM";
}
