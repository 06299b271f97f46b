// The show's sound in the page: plays the samples the show's module renderer hands
// over, in order, and tells the page how many frames it has played and when, so that
// the show can tell which sample is audible. An empty queue plays silence without
// counting it. "stop" fades out over a few milliseconds instead of cutting mid-wave.
// With "capture" on, every played frame is also kept, for the browser test.

const FADE_SECONDS = 0.005;
const REPORT_EVERY = 4; // render quanta (128 frames each) between reports

class ShowMusic extends AudioWorkletProcessor {
  constructor() {
    super();
    this.reset(0);
    this.captured = null;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  // A new generation for each start of the show: reports of an earlier one are not
  // taken for the new one's.
  reset(generation) {
    this.generation = generation;
    this.queue = []; // chunks: one Float32Array per channel
    this.at = 0; // frames of queue[0] already played
    this.played = 0;
    this.quanta = 0;
    this.fadeLeft = -1; // frames of fade still to go; -1 while not stopping
  }

  receive(message) {
    switch (message.type) {
      case 'samples': this.queue.push(message.channels); break;
      case 'stop': this.fadeLeft = Math.round(FADE_SECONDS * sampleRate); break;
      case 'reset': this.reset(message.generation); break;
      case 'capture': this.captured = []; break;
      case 'captured': this.sendCaptured(); break;
    }
  }

  sendCaptured() {
    const chunks = this.captured || [];
    const frames = chunks.reduce((sum, chunk) => sum + chunk[0].length, 0);
    const interleaved = new Int16Array(frames * 2);
    let at = 0;
    for (const chunk of chunks) {
      const right = chunk[chunk.length - 1];
      for (let i = 0; i < chunk[0].length; ++i, at += 2) {
        interleaved[at] = Math.round(chunk[0][i] * 32768);
        interleaved[at + 1] = Math.round(right[i] * 32768);
      }
    }
    this.port.postMessage({ type: 'captured', samples: interleaved }, [interleaved.buffer]);
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const size = out[0].length;
    let filled = 0;
    while (filled < size && this.queue.length > 0 && this.fadeLeft !== 0) {
      const chunk = this.queue[0];
      const take = Math.min(size - filled, chunk[0].length - this.at);
      for (let c = 0; c < out.length; ++c) {
        const source = chunk[Math.min(c, chunk.length - 1)];
        out[c].set(source.subarray(this.at, this.at + take), filled);
      }
      if (this.captured) this.captured.push(chunk.map((channel) => channel.slice(this.at, this.at + take)));
      filled += take;
      this.at += take;
      if (this.at === chunk[0].length) {
        this.queue.shift();
        this.at = 0;
      }
    }
    for (const channel of out) channel.fill(0, filled);
    if (this.fadeLeft >= 0) this.fade(out, filled);
    this.played += filled;
    if (++this.quanta % REPORT_EVERY === 0 || filled < size) {
      this.port.postMessage({
        type: 'played', generation: this.generation, played: this.played, time: currentTime + size / sampleRate,
      });
    }
    return true;
  }

  fade(out, filled) {
    const total = Math.round(FADE_SECONDS * sampleRate);
    for (let i = 0; i < filled; ++i) {
      const gain = Math.max(0, this.fadeLeft - i) / total;
      for (const channel of out) channel[i] *= gain;
    }
    this.fadeLeft = Math.max(0, this.fadeLeft - filled);
    if (this.fadeLeft === 0) this.queue = [];
  }
}

registerProcessor('show-music', ShowMusic);
