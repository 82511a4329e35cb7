#pragma once
// The three stage values a finished incremental test stores: whoever stores a
// run (its run window, a multi-ergometer run) fills them here, so that the
// stored Power1..3 are watts whatever unit the protocol runs in.
class CIxoRamp;
class RampTest;

// Power1..3 in W and Rate1..3 in bpm of the last three completed steps.
void FillStages(CIxoRamp& record, const RampTest& test);
