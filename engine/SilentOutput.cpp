#include "Output.h"

#include <chrono>
#include <vector>

namespace tarvo::engine {

namespace {

/**
 * The silent device: a thread that renders one buffer per buffer-duration against absolute
 * deadlines, so positions advance in real time without drift.
 */
class SilentOutput final : public Output {
  public:
    SilentOutput(RenderFn fn, void* context, int rate) : Output(fn, context) {
        rate_ = rate;
        channels_ = 2;
        bufferFrames_ = 512;
        latencyFrames_ = bufferFrames_;
    }
    ~SilentOutput() override { suspend(); }
    void start() override {
        if (!thread_.joinable()) {
            quit_.store(false);
            thread_ = std::thread([this] { run(); });
        }
    }
    void suspend() override {
        quit_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool reopen() override { return true; } // the clock restarts with start()

  private:
    void run() {
        using Clock = std::chrono::steady_clock;
        std::vector<float> buffer(static_cast<size_t>(bufferFrames_) * channels_);
        auto begin = Clock::now();
        int64_t frames = 0;
        while (!quit_.load(std::memory_order_relaxed)) {
            fn_(context_, buffer.data(), bufferFrames_, latencyFrames_);
            frames += bufferFrames_;
            const auto due = begin + std::chrono::nanoseconds(frames * 1000000000LL / rate_);
            const auto now = Clock::now();
            if (now - due > std::chrono::seconds(2)) {
                // Far behind (the machine was suspended): start counting afresh instead of
                // rushing through the backlog. Shorter delays are caught up, so positions keep
                // to the clock on a busy machine.
                begin = now;
                frames = 0;
                continue;
            }
            std::this_thread::sleep_until(due);
        }
    }

    std::atomic<bool> quit_{false};
    std::thread thread_;
};

} // namespace

std::unique_ptr<Output> Output::openSilent(RenderFn fn, void* context, int rate) {
    return std::make_unique<SilentOutput>(fn, context, rate);
}

} // namespace tarvo::engine
