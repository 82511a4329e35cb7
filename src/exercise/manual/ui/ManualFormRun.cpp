// The manual run window's run: connection, start, ticks, stop and storing,
// settings, help, analysis and the report.
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "base/ui/LongSeries.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/QtText.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/WaitCursor.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/TestKind.h"
#include "data/TestKindRecords.h"
#include "device/Bike.h"
#include "exercise/frame/InterfaceVersion.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "exercise/frame/ui/BaseTestForm.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/LiveHeartRate.h"
#include "exercise/frame/ui/MetronomeForm.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/RunWindowParts.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "exercise/manual/ManualRunReport.h"
#include "exercise/manual/RideTotals.h"
#include "exercise/manual/ui/ManualForm.h"
#include "exercise/manual/ui/ManualSettingsForm.h"

namespace {

// A null image or a failed encoding gives an empty vector, so a logo that cannot be loaded reaches
// the report as no bytes instead of an error.
std::vector<std::uint8_t> PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) return {};
    return {bytes.begin(), bytes.end()};
}

}  // namespace

void TManualForm::ShowMessage(const std::string& text) const { UserPrompts::Instance().ShowMessage(text); }

void TManualForm::ShowConstantForceNotSupported() {
    ShowMessage(TextCtrl::Instance().GetText("ManualForm", "_ConstantForceNotSupported"));
}

// Success shows in bike_, which is set or empty afterwards. The returned opening only serves
// StartToolButtonClick to word the refusal. An exception leaves bike_ empty, so the caller needs
// no handling of its own.
PortOpening TManualForm::Connect() {
    const std::string port = Settings::Instance().GetComPortName();
    PortOpening opening;
    const auto connect = [&] {
        auto found = bikes_(true, port);
        bike_ = std::move(found.link);
        opening = std::move(found.opening);
    };
    // Finding the model may ask an ergometer that stays silent several times, for seconds.
    WaitCursor connecting(mainWindow_ ? &mainWindow_->Ui() : nullptr);
    try {
        connect();
        // An ergometer in special mode cannot be used for a run, so its link is given up before
        // the user is asked. The second connect() follows whether the user agreed to the reset or
        // cancelled.
        if (bike_ && bike_->SpecialMode) {
            bike_.reset();
            auto& prompts = UserPrompts::Instance();
            if (prompts.AskOkCancel(TextCtrl::Instance().GetText("ManualForm", "_FoundErgometer"),
                                    TextCtrl::Instance().GetText("ManualForm", "_Search")))
                prompts.RunCommandModeReset(Settings::Instance().GetComPort());
            connect();
        }
        // If the device is still in special mode after the second attempt, it counts as not
        // connected.
        if (bike_ && bike_->SpecialMode) bike_.reset();
    } catch (const std::exception&) {
        bike_.reset();
    }
    return opening;
}

bool TManualForm::IsVersion3() const { return IsVersion3Link(bike_.get()); }

// Returns false before changing anything when a version 3 link refuses the mode, so the selector,
// axis and captions then still show the earlier range. The caller has to keep the start button
// disabled in that case.
bool TManualForm::SetWorkloadRange() {
    const ManualMode mode = Mode();
    const bool version3 = IsVersion3();
    if (version3 && IsRefusedOnVersion3(mode)) return false;
    range_ = WorkloadRangeOf(mode, Settings::Instance().GetFlywheelMax(), version3);
    workloadSelector_->SetRange(range_.minimum, range_.maximum, range_.tenths, range_.smallStep, range_.middleStep,
                                range_.largeStep);
    rightAxis_->setMax(range_.axisMaximum);
    WorkloadWrapper->setTitle(ToQString(GetManualFormText(range_.selectorCaption)));
    rightAxis_->setTitleText(ToQString(GetManualFormText(range_.axisTitle)));
    AdjustedPowerGroupBox->setTitle(ToQString(GetManualFormText(range_.boxCaption)));
    return true;
}

// Clears the display and the recorded run together, for a start as well as for changed settings.
// current_ keeps its old sample; TakeSample copes with that by also testing for empty samples_.
void TManualForm::ResetTest() {
    LinkLossNotice->Reset();
    workloadSelector_->SetValueOrMinimum(0);
    live_heart_rate::ShowNone(*HeartRateLabel);
    for (QLabel* label : {RpmLabel, ForceLabel, AdjustedWorkloadLabel, SpeedKmhLabel}) label->setText("0");
    DistanceLabel->setText("0.00");
    KcalLabel->setText("0.00");
    distance_ = 0;
    energy_ = 0;
    speed_ = 0;
    seconds_ = 0;
    halfTick_ = false;
    TimeLabel->setText("00:00");
    for (QLineSeries* series : {HeartRateSeries, RpmSeries, AdjustedPowerSeries})
        chart_kit::SetLongSeries(*series, {});
    SetTimeAxisRange(0, kTimeAxisSpan);
    samples_.clear();
    workloadInfo_.clear();
    maxHeartRate_ = 0;
    const ManualModeCaptions captions = ResetCaptionsOf(Mode());
    AdjustedPowerGroupBox->setTitle(ToQString(GetManualFormText(captions.boxCaption)));
    rightAxis_->setTitleText(ToQString(GetManualFormText(captions.axisTitle)));
    PowerGroupBox->setVisible(captions.powerBoxShown);
    if (captions.powerBoxShown) PowerLabel->setText("0");
    PlaceWindow();
}

// Without a link this does nothing, so callers may change the workload before an ergometer is
// connected.
void TManualForm::SendSetValue(int value) {
    if (bike_) SendManualSetValue(*bike_, Mode(), value, PersonWeightKg());
}

void TManualForm::StartToolButtonClick() {
    if (!StartSpeedButton->isEnabled()) return;
    // A new run would replace the test whose store failed.
    if (!closeGuard_->UnstoredTestMayGo()) return;
    // From here the held test is gone for good, which is why the guard is asked first.
    unstoredTest_ = {};
    AnalyzeSpeedButton->setEnabled(false);
    idleBeat_->Pause();
    // StopTestBeat destroys the driver, so each run after a stop builds a new one. At 500 ms, two
    // readings make one counted second.
    if (!testBeat_) testBeat_ = std::make_unique<CIxoTimerDriver>(true, [this] { OnTestTimer(); }, 500, nullptr, clock_);
    ResetTest();
    PortOpening opening = PortOpening::Opened();
    // An existing link is kept from run to run; only a missing one is searched for.
    if (!bike_) opening = Connect();
    if (!bike_) {
        ShowMessage(opening.RefusalOr(TextCtrl::Instance().GetText("ManualForm", "_ConnectionFailed")));
        return;
    }
    if (Mode() == ManualMode::UptakeMlKgMin) {
        const CIxoPerson* person = mainWindow_ ? mainWindow_->SelectedPerson() : nullptr;
        // The weight is fixed before the first set value goes out, and is 0 when no person is
        // selected.
        personWeight_ = person ? person->Weight / 1000 : 0;
        if (person)
            setWindowTitle(ToQString(FormatText(TextCtrl::Instance().GetText("ManualForm", "_ManualTestDone"),
                                                {person->FirstName, person->LastName})));
    }
    StartSpeedButton->setEnabled(false);
    SettingsSpeedButton->setEnabled(false);
    printButton->setEnabled(false);
    StopSpeedButton->setEnabled(true);
    // This has to wait until the link exists, because both the range and the refusal depend on the
    // interface version of the connected device.
    if (!SetWorkloadRange()) {
        // Start stays disabled until SettingsToolButtonClick accepts a mode that SetWorkloadRange
        // allows; settings are therefore enabled again.
        StartSpeedButton->setEnabled(false);
        ShowConstantForceNotSupported();
        StopSpeedButton->setEnabled(false);
        SettingsSpeedButton->setEnabled(true);
        return;
    }
    ApplyWorkloadChange();
    // ApplyWorkloadChange skips a selector that is not modified, so the value is read again here.
    // Otherwise setValue_ could still hold the last run's workload and be recorded with the first
    // sample.
    setValue_ = static_cast<int>(workloadSelector_->GetValue());
    SendSetValue(StartSetValue(Mode(), setValue_, IsVersion3()));
    tagWindow_->raise();
    metronome_->SetTargetRpm(static_cast<unsigned>(cadence_));
    metronome_->Start();
    tagWindow_->StartTagClock();
    bike_->SetRpmRef(static_cast<unsigned>(cadence_));
    // The beat resumes last, once the link, set value, metronome and tag clock that a tick relies
    // on are ready.
    testBeat_->Resume();
}

void TManualForm::OnTestTimer() {
    if (!bike_) return;
    // Without a reading the test's time holds and nothing is recorded; its first second is the first reading.
    Bike::Reading reading;
    const bool measured = bike_->GetReading(reading);
    // The notice is updated before the early return, so that a lost link shows even though no
    // reading arrives.
    LinkLossNotice->Update(bike_->IsLinkLost(), {RpmLabel, ForceLabel}, HeartRateLabel);
    if (!measured) return;
    // The flag turns two readings into one second. Reading 1 sets it and stays at second 0,
    // reading 2 clears it and moves to second 1, reading 3 stays at 1 and reading 4 moves to 2.
    halfTick_ = !halfTick_;
    if (!halfTick_) ++seconds_;
    TakeSample(reading);
    // Applied after the sample, so a workload changed just now is recorded with later samples and
    // not with the one measured before it.
    ApplyWorkloadChange();
    TimeLabel->setText(ToQString(TBaseTestForm::FormatTime(static_cast<unsigned>(seconds_))));
}

// Runs for every reading, about twice a second. The labels, totals and curves follow each reading,
// while at most one sample per second is recorded.
void TManualForm::TakeSample(const Bike::Reading& reading) {
    const int rpm = reading.rpm;
    const int heartRate = reading.heartRate;
    const int power = reading.power;
    const int force = reading.force;
    // The second may equal the one left in current_ by an earlier run; the test for empty samples_
    // makes sure the first reading is recorded all the same.
    if (seconds_ != current_.Second || samples_.empty()) {
        // The maximum covers recorded samples only, so a peak in the second reading of the same
        // second does not count.
        maxHeartRate_ = std::max(maxHeartRate_, heartRate);
        current_ = {seconds_, heartRate, power, force, rpm};
        samples_.push_back(current_);
        // One entry per sample keeps workloadInfo_ and samples_ the same length, with matching
        // positions.
        workloadInfo_.push_back(setValue_);
    }
    live_heart_rate::Show(*HeartRateLabel, heartRate);
    RpmLabel->setNum(rpm);
    ForceLabel->setNum(force);
    if (servoOff_) AdjustedWorkloadLabel->setNum(power);
    UpdateDistanceAndEnergy(rpm, power);

    // x is the number of rpm points so far, so it counts readings and not seconds. It is taken
    // before the append and shared by all three curves; the heart rate curve can skip a reading
    // and could not supply it.
    const double x = static_cast<double>(chart_kit::LongSeriesPoints(*RpmSeries).size());
    chart_kit::AppendLongSeries(*RpmSeries, {x, static_cast<double>(rpm)});
    if (const auto point = live_heart_rate::CurvePoint(x, heartRate))
        chart_kit::AppendLongSeries(*HeartRateSeries, *point);
    const ManualMode mode = Mode();
    // The set value is kept in tenths here, so 25 is drawn as 2.5, and this holds with the servo
    // off too. In the other modes the set value is drawn while the servo is on. With it off, the
    // measured power or force takes its place, and modes that are neither add no point.
    if (mode == ManualMode::UptakeTenthsLMin)
        chart_kit::AppendLongSeries(*AdjustedPowerSeries, {x, setValue_ * 0.1});
    else if (!servoOff_)
        chart_kit::AppendLongSeries(*AdjustedPowerSeries, {x, static_cast<double>(setValue_)});
    else if (mode == ManualMode::PowerW)
        chart_kit::AppendLongSeries(*AdjustedPowerSeries, {x, static_cast<double>(power)});
    else if (mode == ManualMode::ForceN)
        chart_kit::AppendLongSeries(*AdjustedPowerSeries, {x, static_cast<double>(force)});
    // Scrolls by one per reading to keep ten units free on the right: with the axis ending at 100,
    // the 91st point moves the end to 101.
    if (chart_kit::LongSeriesPoints(*AdjustedPowerSeries).size() > TimeAxisMax() - 10)
        SetTimeAxisRange(TimeAxisMin() + 1, TimeAxisMax() + 1);
    metronome_->SetActualRpm(rpm);
}

void TManualForm::UpdateDistanceAndEnergy(int rpm, int power) {
    // Called once per reading, so distance and energy grow in half-second shares and stand still
    // while readings are missing.
    AddRideShare(distance_, energy_, rpm, power, 120);
    speed_ = static_cast<float>(SpeedOf(rpm, distanceUnit_));
    DistanceLabel->setText(ToQString(DistanceText(distance_, distanceUnit_)));
    SpeedKmhLabel->setNum(static_cast<int>(speed_));
    KcalLabel->setText(ToQString(Format::Fixed(energy_, 2)));
}

void TManualForm::ApplyWorkloadChange() {
    if (!workloadSelector_->IsModified()) return;
    setValue_ = static_cast<int>(workloadSelector_->GetValue());
    SendSetValue(setValue_);
    const ManualMode mode = Mode();
    // With the servo off the label shows what was last recorded, not the set value, although the
    // set value has been sent to the ergometer.
    if (servoOff_) {
        AdjustedWorkloadLabel->setNum(mode == ManualMode::ForceN ? current_.Force : current_.Power);
        return;
    }
    AdjustedWorkloadLabel->setText(ToQString(SetValueText(mode, setValue_)));
    // Modes for which PowerBoxWatts gives no value leave the power box as it is.
    if (const auto watts = PowerBoxWatts(mode, setValue_, PersonWeightKg())) PowerLabel->setNum(*watts);
}

void TManualForm::OnIdleTimer() {
    if (!bike_) {
        live_heart_rate::ShowNone(*HeartRateLabel);
        return;
    }
    live_heart_rate::Show(*HeartRateLabel, bike_->GetPulse());
    // The request and the evaluation are separate branches, so the answer is looked at on a later
    // tick. Until the state is known, servoOff_ and the selector's visibility stay unchanged.
    if (requestServoState_) {
        bike_->RequestServoState();
        requestServoState_ = false;
    } else if (bike_->IsServoStateKnown()) {
        servoOff_ = bike_->IsServoOff();
        WorkloadWrapper->setVisible(!servoOff_);
    }
}

void TManualForm::StopTestBeat() {
    // The driver delivers on this thread: stopping it waits for nothing.
    if (testBeat_) testBeat_->Stop();
    testBeat_.reset();
}

void TManualForm::UnloadErgometer() {
    // As every test leaves it: the person does not pedal on against the last workload.
    if (bike_) bike_->SetPower(Test::kRestingWatts);
}

// Everything that could still add samples or tags ends before the user is asked, so the test
// offered is the test stored. The ergometer is unloaded first as well, so the rider does not push
// against the workload while the question is open.
void TManualForm::StopToolButtonClick() {
    if (!StopSpeedButton->isEnabled()) return;
    StartSpeedButton->setEnabled(true);
    SettingsSpeedButton->setEnabled(true);
    printButton->setEnabled(true);
    StopSpeedButton->setEnabled(false);
    metronome_->Stop();
    tagWindow_->StopTagClock();
    StopTestBeat();
    UnloadErgometer();
    if (OfferToStore()) Store();
    raise();
    tagWindow_->raise();
}

bool TManualForm::OfferToStore() {
    // Short runs are dropped without a question: 4 counted seconds are not offered, 5 are.
    if (seconds_ <= 4) return false;
    return UserPrompts::Instance().AskYesNo(TextCtrl::Instance().GetText("ManualForm", "_TestStopped"), true,
                                            PromptIcon::Question);
}

void TManualForm::Store() {
    TNewTestInfoForm info(this);
    runDialog_(info);
    // Without a selected person the run is not stored and no held test is left behind.
    CIxoPerson* person = mainWindow_ ? mainWindow_->SelectedPerson() : nullptr;
    if (!person) return;
    // One timestamp serves both the tags and the record, so that they carry the same creation
    // time.
    const double created = DateTime::Now();
    const std::vector<TestTag> tags = tagWindow_->GetTags(created, TestKindOf<CIxoManual>::table);
    record_.SetCreated(created);
    record_.SetPerson(person);
    record_.SetSupervisor(info.Supervisor().toStdString());
    record_.SetAdditionalInfo(info.AdditionalInfo().toStdString());
    record_.SetBorgScale({});
    record_.SetMaxHeartRate(maxHeartRate_);
    record_.SetBorgOn(false);
    record_.SetData(samples_);
    record_.SetWorkloadInfo(workloadInfo_);
    record_.SetRecorded(1);
    record_.SetPersonWeight(static_cast<double>(person->Weight / 1000));
    // The casts cut the fraction off: 12.9 becomes 12.
    record_.SetKCal(static_cast<int>(energy_));
    record_.SetDistance(static_cast<int>(distance_));
    record_.SetMode(mode_);
    // Tags belong to a stored test only, and only a stored test can be analysed.
    const bool storeTags = tags_ || !tags.empty();
    // The tags are copied into the closure, but record_ is read when it runs. record_ must
    // therefore stay unchanged until the store succeeds.
    unstoredTest_ = [this, tags, storeTags] {
        if (!GetDataManager()->AddManualTest(&record_, true)) return false;
        if (storeTags) GetDataManager()->AddTags(tags);
        return true;
    };
    StoreHeldTest();
}

// A failed store keeps the closure, so the same test can be tried again. It is cleared only after
// its call has returned, as clearing it from inside would destroy the running function. An empty
// closure is reported as a failure too.
bool TManualForm::StoreHeldTest() {
    const bool stored = unstoredTest_ && unstoredTest_();
    if (stored)
        unstoredTest_ = {};
    else
        ShowMessage(TextCtrl::Instance().GetText("ManualForm", "_TestSaveFailed"));
    AnalyzeSpeedButton->setEnabled(stored);
    return stored;
}

void TManualForm::SettingsToolButtonClick() {
    if (!SettingsSpeedButton->isEnabled()) return;
    // The dialog writes straight into these members, so after OK they already hold the new choice,
    // even if the mode is then refused.
    TManualSettingsForm settings(nullptr, cadence_, mode_, tags_);
    if (runDialog_(settings) != QDialog::Accepted) return;
    if (SetWorkloadRange()) {
        StartSpeedButton->setEnabled(true);
    } else {
        StartSpeedButton->setEnabled(false);
        ShowConstantForceNotSupported();
    }
    workloadSelector_->SetValue(0);
    // Confirming with OK clears the shown run even if no setting was changed.
    ResetTest();
    metronome_->SetTargetRpm(static_cast<unsigned>(cadence_));
    if (bike_) bike_->SetRpmRef(static_cast<unsigned>(cadence_));
    tagWindow_->setVisible(tags_);
}

void TManualForm::HelpToolButtonClick() {
    // Stands in when the window runs without a main window.
    ShellOpener plain;
    ShellOpener& shell = mainWindow_ ? mainWindow_->Shell() : plain;
    if (!OpenInProgramFolder(shell, "Tesval Manual.pdf"))
        ShowMessage(TextCtrl::Instance().GetText("ManualForm", "_ManualNotFound"));
}

void TManualForm::AnalyzeSpeedButtonClick() {
    if (!AnalyzeSpeedButton->isEnabled()) return;
    // -1 stands for a record without a person.
    const int personId = record_.Person ? record_.Person->ID : -1;
    analysis_openers::ShowBelow(AnalysisWindowOf(TestKind::Manual),
                                TestIds{static_cast<int>(TestKind::Manual), personId, record_.ID}, true,
                                mainWindow_);
    done(QDialog::Accepted);
}

report::Report TManualForm::BuildReport() const {
    ManualRunReportValues values;
    // The figures are taken from the labels, so the report prints exactly what the window shows.
    values.distance = DistanceLabel->text().toStdString();
    values.time = TimeLabel->text().toStdString();
    values.kcal = KcalLabel->text().toStdString();
    values.printedAt = DateTime::Now();
    values.chartPng = chart_kit::ChartPicture(*TestDataChart);
    values.logoPng = PngOf(QImage(ToQString(Paths::Join(Paths::ProgramFolder(), kManualReportLogo))));
    return BuildManualRunReport(values);
}

void TManualForm::printButtonClick() {
    try {
        const report::Report report = BuildReport();
        // A set showReport_ replaces the preview window.
        if (showReport_)
            showReport_(this, report);
        else
            ShowReportPreview(this, report, ReportPreviewSettings{.state = Qt::WindowMaximized, .modal = true});
    } catch (const std::exception&) {
        UserPrompts::Instance().ShowMessage("Error occurred while generating report.");
    }
}

// QDialog's accept() and reject() end here too. closed_ limits the shutdown to the first call. The
// test beat stops before the ergometer is unloaded, because a later tick could send a workload
// again.
void TManualForm::done(int result) {
    if (!closed_) {
        closed_ = true;
        StopTestBeat();
        idleBeat_->Stop();
        UnloadErgometer();
        metronome_->Stop();
        tagWindow_->StopTagClock();
    }
    QDialog::done(result);
}
