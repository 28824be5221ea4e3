// The record pipeline over oneTBB's parallel pipeline: a serial stage that cuts records, a
// parallel stage that reads and works on them, and a serial stage in input order that emits
// them. Records travel in batches, and batches are recycled, so the records' storage is reused
// as in a plain reading loop.
#include "records/RecordPipeline.h"

#include <tbb/global_control.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bex {

namespace {

// Handing a batch from thread to thread costs about as much as reading a small record, so it is
// paid once for several. A batch of large records closes early, which bounds the memory.
constexpr size_t kBatchRecords = 16;
constexpr size_t kBatchText = 1 << 18;
// Batches in flight per thread: enough to keep the workers busy while one batch is slow.
constexpr unsigned kBatchesPerThread = 4;

// Consecutive records with what went wrong after them: a failure travels with its batch to the
// emitting stage and is thrown there, after every record before it has been emitted, as in a
// plain loop.
struct TBatch {
  std::vector<TRecordJob> Jobs = std::vector<TRecordJob>(kBatchRecords);
  size_t Count = 0;  // the jobs in use, all before the failure
  std::exception_ptr Failure;
  std::thread::id Worker;  // the thread that last worked on it, whose cache holds its storage
};

// The batches of one run; a batch taken out is handed back when it has been emitted.
class TBatchPool {
 public:
  // The batch this thread worked on most recently of those handed back, when there is one: its
  // storage is the likeliest to be still in this core's cache; another thread's batch would
  // first have to be fetched from the other core. Otherwise the batch handed back last.
  TBatch* Take() {
    const std::thread::id self = std::this_thread::get_id();
    const std::lock_guard<std::mutex> lock(FMutex);
    if (FFree.empty()) {
      FBatches.push_back(std::make_unique<TBatch>());
      return FBatches.back().get();
    }
    const auto own = std::find_if(FFree.rbegin(), FFree.rend(),
                                  [&](const TBatch* Batch) { return Batch->Worker == self; });
    const auto chosen = own == FFree.rend() ? std::prev(FFree.end()) : std::prev(own.base());
    TBatch* batch = *chosen;
    FFree.erase(chosen);
    return batch;
  }
  void Give(TBatch* Batch) {
    Batch->Count = 0;
    Batch->Failure = nullptr;
    const std::lock_guard<std::mutex> lock(FMutex);
    FFree.push_back(Batch);
  }

 private:
  std::mutex FMutex;
  std::vector<std::unique_ptr<TBatch>> FBatches;
  std::vector<TBatch*> FFree;
};

// Cuts records into Batch until it is full, the input ends or fails; false when the input is
// done, ended or failed, so nothing more is cut.
bool CutBatch(TRecordReader& Reader, TBatch& Batch) {
  size_t text = 0;
  try {
    while (Batch.Count < kBatchRecords && text < kBatchText) {
      TMolRecord& record = Batch.Jobs[Batch.Count].Record;
      if (!Reader.NextUnread(record)) return false;
      text += record.Text.size();
      ++Batch.Count;
    }
  } catch (...) {
    Batch.Failure = std::current_exception();
    return false;
  }
  return true;
}

// Reads and works on the records of Batch; a failure cuts the batch short before its record.
void WorkOnBatch(const TRecordReader& Reader, const std::function<void(TRecordJob&)>& Work,
                 TBatch& Batch) {
  Batch.Worker = std::this_thread::get_id();
  for (size_t i = 0; i < Batch.Count; ++i) {
    try {
      Reader.Complete(Batch.Jobs[i].Record);
      Work(Batch.Jobs[i]);
    } catch (...) {
      Batch.Failure = std::current_exception();
      Batch.Count = i;
      return;
    }
  }
}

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
  TBatchPool pool;
  bool more = true;  // the input may hold more records
  const auto cut = [&](tbb::flow_control& Control) -> TBatch* {
    TBatch* batch = pool.Take();
    if (more) more = CutBatch(Reader, *batch);
    if (batch->Count > 0 || batch->Failure) return batch;
    pool.Give(batch);
    Control.stop();
    return nullptr;
  };
  const auto work = [&](TBatch* Batch) {
    WorkOnBatch(Reader, Work, *Batch);
    return Batch;
  };
  const auto emit = [&](TBatch* Batch) {
    for (size_t i = 0; i < Batch->Count; ++i) Emit(Batch->Jobs[i]);
    if (Batch->Failure) std::rethrow_exception(Batch->Failure);
    pool.Give(Batch);
  };
  // oneTBB keeps to one thread per core unless told otherwise; a caller asking for more gets them.
  const tbb::global_control allowed(tbb::global_control::max_allowed_parallelism, threads);
  tbb::task_arena arena(static_cast<int>(threads));
  arena.execute([&] {
    tbb::parallel_pipeline(
        threads * kBatchesPerThread,
        tbb::make_filter<void, TBatch*>(tbb::filter_mode::serial_in_order, cut) &
            tbb::make_filter<TBatch*, TBatch*>(tbb::filter_mode::parallel, work) &
            tbb::make_filter<TBatch*, void>(tbb::filter_mode::serial_in_order, emit));
  });
}

}  // namespace bex
