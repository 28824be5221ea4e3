// The record pipeline over oneTBB's parallel pipeline: a serial stage that cuts records, a
// parallel stage that reads and works on them, and a serial stage in input order that emits
// them. Jobs are recycled, so the records' storage is reused as in a plain reading loop.
#include "records/RecordPipeline.h"

#include <tbb/global_control.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bex {

namespace {

// A job with what went wrong on its way: a failure travels with its record to the emitting
// stage and is thrown there, after every record before it has been emitted, as in a plain loop.
struct TPipelineJob {
  TRecordJob Job;
  std::exception_ptr Failure;
};

// The jobs of one run; a job taken out is handed back when it has been emitted.
class TJobPool {
 public:
  TPipelineJob* Take() {
    const std::lock_guard<std::mutex> lock(FMutex);
    if (FFree.empty()) {
      FJobs.push_back(std::make_unique<TPipelineJob>());
      return FJobs.back().get();
    }
    TPipelineJob* job = FFree.back();
    FFree.pop_back();
    return job;
  }
  void Give(TPipelineJob* Job) {
    Job->Job.Result.reset();
    const std::lock_guard<std::mutex> lock(FMutex);
    FFree.push_back(Job);
  }

 private:
  std::mutex FMutex;
  std::vector<std::unique_ptr<TPipelineJob>> FJobs;
  std::vector<TPipelineJob*> FFree;
};

// Records in flight per thread: enough to keep the workers busy while one record is slow.
constexpr unsigned kJobsPerThread = 4;

}  // namespace

unsigned PipelineThreads(unsigned Threads) {
  return Threads ? Threads : std::max(1u, std::thread::hardware_concurrency());
}

void RunRecordPipeline(TRecordReader& Reader, unsigned Threads,
                       const std::function<void(TRecordJob&)>& Work,
                       const std::function<void(TRecordJob&)>& Emit) {
  const unsigned threads = PipelineThreads(Threads);
  if (threads == 1) {
    TRecordJob job;
    while (Reader.Next(job.Record)) {
      Work(job);
      Emit(job);
    }
    return;
  }
  TJobPool pool;
  bool failed = false;  // the input failed: nothing more is cut
  const auto cut = [&](tbb::flow_control& Control) -> TPipelineJob* {
    TPipelineJob* job = pool.Take();
    try {
      if (!failed && Reader.NextUnread(job->Job.Record)) return job;
    } catch (...) {
      job->Failure = std::current_exception();
      failed = true;
      return job;
    }
    pool.Give(job);
    Control.stop();
    return nullptr;
  };
  const auto work = [&](TPipelineJob* Job) {
    if (Job->Failure) return Job;
    try {
      Reader.Complete(Job->Job.Record);
      Work(Job->Job);
    } catch (...) {
      Job->Failure = std::current_exception();
    }
    return Job;
  };
  const auto emit = [&](TPipelineJob* Job) {
    if (Job->Failure) std::rethrow_exception(Job->Failure);
    Emit(Job->Job);
    pool.Give(Job);
  };
  // oneTBB keeps to one thread per core unless told otherwise; a caller asking for more gets them.
  const tbb::global_control allowed(tbb::global_control::max_allowed_parallelism, threads);
  tbb::task_arena arena(static_cast<int>(threads));
  arena.execute([&] {
    tbb::parallel_pipeline(
        threads * kJobsPerThread,
        tbb::make_filter<void, TPipelineJob*>(tbb::filter_mode::serial_in_order, cut) &
            tbb::make_filter<TPipelineJob*, TPipelineJob*>(tbb::filter_mode::parallel, work) &
            tbb::make_filter<TPipelineJob*, void>(tbb::filter_mode::serial_in_order, emit));
  });
}

}  // namespace bex
