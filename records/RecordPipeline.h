// Reading the records of a file on several threads: one thread cuts records from the input,
// workers read their structures and compute on them, and the results come out in input order
// with only a few records per thread in memory at once.
#pragma once

#include <any>
#include <functional>
#include <type_traits>
#include <utility>

#include "records/RecordReader.h"

namespace bex {

/// A record in the pipeline with what the work computed on it.
struct TRecordJob {
  TMolRecord Record;
  std::any Result;
};

/// The threads a pipeline uses for a request of Threads: one per core for 0.
unsigned PipelineThreads(unsigned Threads);

/// Reads every record of Reader and runs Work on each (on up to Threads threads, 0 for one per
/// core), then Emit on each in input order, one at a time. With one thread it is a plain loop.
/// An exception from the reader, Work or Emit stops the run and leaves this call once every
/// record before the one it came with has been emitted, whatever the number of threads.
void RunRecordPipeline(TRecordReader& Reader, unsigned Threads,
                       const std::function<void(TRecordJob&)>& Work,
                       const std::function<void(TRecordJob&)>& Emit);

namespace records {
// Puts Result into Kept, assigning it to the result held there when it can, so that the any is
// not allocated again for every record.
template <class TResult>
void KeepResult(std::any& Kept, TResult&& Result) {
  using TValue = std::decay_t<TResult>;
  if constexpr (std::is_move_assignable_v<TValue>) {
    if (auto* held = std::any_cast<TValue>(&Kept)) {
      *held = std::forward<TResult>(Result);
      return;
    }
  }
  Kept = std::forward<TResult>(Result);
}
}  // namespace records

/// RunRecordPipeline with typed results: Work(TMolRecord&) returns a value that Emit receives
/// beside the record, as Emit(TMolRecord&, Result&); Work may return nothing.
template <class TWork, class TEmit>
void MapRecordsInOrder(TRecordReader& Reader, unsigned Threads, TWork&& Work, TEmit&& Emit) {
  using TResult = std::invoke_result_t<TWork&, TMolRecord&>;
  if constexpr (std::is_void_v<TResult>) {
    RunRecordPipeline(
        Reader, Threads, [&](TRecordJob& Job) { Work(Job.Record); },
        [&](TRecordJob& Job) { Emit(Job.Record); });
  } else {
    RunRecordPipeline(
        Reader, Threads,
        [&](TRecordJob& Job) { records::KeepResult(Job.Result, Work(Job.Record)); },
        [&](TRecordJob& Job) { Emit(Job.Record, std::any_cast<TResult&>(Job.Result)); });
  }
}

}  // namespace bex
