#!/usr/bin/env python3
"""Checks the rules of a headless run from its trace and its data directory (docs/trace.md).

    scripts/trace-rules.py TRACE [--data DIR] [--seconds S] [--max-still S] [--quiet]

The remote values in force are read as the game reads them: DIR/remote_config.json, else the
shipped content/remote_config.json, else the built-in values; a file that sets "_fetch" to
anything but "success" (or "_failInit") leaves the built-in values. The rules:

  flow         each play: one countdown end, then one outcome of its level and mode, then at most
               one way on; no play starts before the one before it is decided (or left by a level
               load, as the debug panel does); the caught count follows the catches and rescues
  screens      no screen stays unchanged for more than --max-still seconds (120), up to the run's
               end (--seconds, when given)
  ads          nothing is shown while the loading screen is open; an interstitial comes only
               with a replay or next from a level at or above the minimum level, never with a
               rating prompt, and starts at least the interval after the start-up and after the
               latest interstitial closed (or failed) or reward
  rating       the prompt opens only on the way to a rate level and is answered within 60 s
  attribution  each milestone level left sends its token once, and no other level does; one
  analytics    revenue record per paid impression; one threshold event per threshold token;
               level_status "_finish" once per outcome

Prints the figures and each broken rule; the exit status is 1 when a rule is broken.
"""
import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILT_IN = {"interstitialAds_Interval": 30, "interstitialAds_MinLevel": 1, "levelRateData": ""}
SLACK = 0.05  # [s] frame granularity of the trace's times


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def read_lines(path):
    out = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    try:
                        out.append(json.loads(line))
                    except ValueError:
                        pass
    except OSError:
        pass
    return out


def remote_values(data):
    """The values in force after the run's one fetch (rate levels empty when it failed)."""
    path = os.path.join(data, "remote_config.json") if data else ""
    if not (path and os.path.exists(path)):
        path = os.path.join(ROOT, "content", "remote_config.json")
    doc = read_json(path) if os.path.exists(path) else None
    if not isinstance(doc, dict) or doc.get("_fetch", "success") != "success" or doc.get("_failInit") \
            or doc.get("_neverCallBack"):
        return dict(BUILT_IN), []
    values = dict(BUILT_IN)
    values["levelRateData"] = "3|10|20"
    for k in values:
        if k in doc and isinstance(doc[k], type(values[k])):
            values[k] = doc[k]
    try:
        levels = [int(p) for p in values["levelRateData"].split("|")]
    except ValueError:
        levels = [3, 10, 20]
    return values, levels


class Checker:
    def __init__(self, trace, data, seconds, max_still):
        self.lines = read_lines(trace)
        self.data = data
        self.seconds = seconds
        self.max_still = max_still
        self.broken = []
        self.figures = {}
        self.values, self.rate_levels = remote_values(data)

    def fail(self, t, rule, what):
        self.broken.append(f"{rule} at {t:.2f} s: {what}")

    def events(self, *names):
        return [e for e in self.lines if e.get("event") in names]

    def flow(self):
        play = None  # the play running: its start line, countdown ends, outcome, ways on
        caught = 0
        plays = outcomes = abandoned = 0
        for e in self.lines:
            ev, t = e.get("event"), e.get("t", 0.0)
            if ev == "play_started":
                if play and not play["outcome"]:
                    self.fail(t, "flow", f"a play started while the one from {play['start']['t']:.2f} s was undecided")
                play = {"start": e, "countdowns": 0, "outcome": None, "ways": 0}
                caught = 0
                plays += 1
            elif ev == "level_loaded" and play and not play["outcome"]:
                abandoned += 1  # the debug panel's level load ends a play without an outcome
                play = None
            elif ev == "countdown_end":
                if not play or play["outcome"]:
                    self.fail(t, "flow", "a countdown ended outside a play")
                else:
                    play["countdowns"] += 1
            elif ev == "outcome":
                outcomes += 1
                if not play:
                    self.fail(t, "flow", "an outcome without a play")
                    continue
                if play["outcome"]:
                    self.fail(t, "flow", "a second outcome for one play")
                if play["countdowns"] != 1:
                    self.fail(t, "flow", f"{play['countdowns']} countdown ends before the outcome")
                s = play["start"]
                if e.get("level") != s.get("level") or e.get("mode") != s.get("mode"):
                    self.fail(t, "flow", f"outcome {e.get('mode')} level {e.get('level')} for a play of "
                                         f"{s.get('mode')} level {s.get('level')}")
                play["outcome"] = e
            elif ev == "continue":
                if not play or not play["outcome"]:
                    self.fail(t, "flow", f"'{e.get('choice')}' before an outcome")
                elif play["ways"]:
                    self.fail(t, "flow", "a second way on after one outcome")
                else:
                    play["ways"] += 1
            elif ev in ("caught", "released") and play and not play["outcome"]:
                caught += 1 if ev == "caught" else -1
                if e.get("count") != caught or not 0 <= caught <= 6:
                    self.fail(t, "flow", f"{ev} count {e.get('count')}, the catches and rescues make {caught}")
        self.figures["plays"] = plays
        self.figures["outcomes"] = outcomes
        self.figures["abandoned"] = abandoned
        self.figures["wins"] = sum(1 for e in self.events("outcome") if e.get("result") == "win")

    def screens(self):
        times = [e["t"] for e in self.events("screen")]
        if self.seconds:
            times.append(self.seconds)
        longest, at = 0.0, 0.0
        for a, b in zip(times, times[1:]):
            if b - a > longest:
                longest, at = b - a, a
        self.figures["longest_still_s"] = round(longest, 2)
        self.figures["longest_still_at_s"] = round(at, 2)
        if longest > self.max_still:
            self.fail(at, "screens", f"no screen changed for {longest:.1f} s")

    def ad_groups(self, fmt):
        """The shows of one format: each a list of its trace lines, repeats and late reports
        included (a show's start is its first line, whatever the network reported first)."""
        groups = []
        for e in self.events("ad"):
            if e.get("format") != fmt:
                continue
            last = groups[-1] if groups else None
            ended = last and any(x["phase"] in ("closed", "failed") for x in last)
            end_t = max((x["t"] for x in last if x["phase"] in ("closed", "failed")), default=0) if last else 0
            # Repeated reports come at the same moment as the first; with the reports reversed a
            # show's lines all come at its end, "closed" first.
            if last is None or (ended and e["t"] > end_t + SLACK):
                groups.append([e])
            else:
                last.append(e)
        return groups

    def ads(self):
        loading_open, loading_from = False, 0.0
        ad_lines = self.events("ad")
        for e in self.lines:
            if e.get("event") == "screen" and e.get("name") == "loading":
                loading_open, loading_from = e.get("open"), e["t"]
            elif e.get("event") == "ad" and loading_open and e.get("phase") in ("shown", "rewarded"):
                self.fail(e["t"], "ads", f"a {e.get('format')} impression while loading is open "
                                         f"(since {loading_from:.2f} s)")
        inter = self.ad_groups("interstitial")
        rewarded = self.ad_groups("rewarded")
        restarts = [(0.0, "start-up")]
        for g in inter:
            ends = [x["t"] for x in g if x["phase"] in ("closed", "failed")]
            if ends:
                restarts.append((min(ends), "an interstitial"))
        for g in rewarded:
            rewards = [x["t"] for x in g if x["phase"] == "rewarded"]
            if rewards:
                restarts.append((min(rewards), "a reward"))
        restarts.sort()
        # Each interstitial belongs to the last way on before it, a replay or next from a level
        # at or above the minimum, and not one that opened the rating prompt. It was asked for
        # then: the interval counts from the latest restart known at that moment (a report the
        # network sends late, after the request, cannot hold it back).
        interval = self.values["interstitialAds_Interval"]
        min_level = self.values["interstitialAds_MinLevel"]
        spacing = []
        for g in inter:
            start = g[0]["t"]
            way = None
            for e in self.lines:
                if e["t"] > start + SLACK:
                    break
                if e.get("event") in ("continue", "play_started"):
                    way = e
            if not way or way.get("event") != "continue" or way.get("choice") not in ("replay", "next"):
                self.fail(start, "ads", "an interstitial without a replay or next")
                continue
            left = way["level"] if way["choice"] == "replay" else way["level"] - 1
            if left < min_level:
                self.fail(start, "ads", f"an interstitial leaving level {left} (minimum {min_level})")
            if any(e.get("event") == "screen" and e.get("name") == "rate" and e.get("open")
                   and way["t"] - SLACK <= e["t"] <= start + SLACK for e in self.lines):
                self.fail(start, "ads", "an interstitial with the rating prompt")
            asked = way["t"]
            before = [r for r in restarts if r[0] < asked]
            gap = asked - before[-1][0]
            spacing.append(gap)
            if gap < interval - SLACK:
                self.fail(start, "ads", f"an interstitial asked for {gap:.2f} s after {before[-1][1]} "
                                        f"(interval {interval} s)")
        self.figures["interstitials"] = len(inter)
        self.figures["rewarded"] = len(rewarded)
        self.figures["banner_impressions"] = sum(1 for e in ad_lines if e["format"] == "banner")
        self.figures["min_interstitial_spacing_s"] = round(min(spacing), 2) if spacing else None
        self.figures["interval_s"] = interval
        self.figures["min_level"] = min_level

    def rating(self):
        opened = 0
        for i, e in enumerate(self.lines):
            if not (e.get("event") == "screen" and e.get("name") == "rate" and e.get("open")):
                continue
            opened += 1
            way = next((x for x in reversed(self.lines[:i]) if x.get("event") == "continue"), None)
            if not way or way.get("choice") != "next" or way.get("level") not in self.rate_levels:
                self.fail(e["t"], "rating", f"the prompt opened after {way and way.get('choice')} to level "
                                            f"{way and way.get('level')} (rate levels {self.rate_levels})")
            closed = next((x for x in self.lines[i + 1:] if x.get("event") == "screen" and x.get("name") == "rate"
                           and not x.get("open")), None)
            if (closed is None and self.seconds and self.seconds - e["t"] > 60) or \
                    (closed is not None and closed["t"] - e["t"] > 60):
                self.fail(e["t"], "rating", "the prompt was not answered within 60 s")
        self.figures["rating_prompts"] = opened
        self.figures["rate_levels"] = "|".join(map(str, self.rate_levels))

    def services(self):
        if not self.data:
            return
        deployment = read_json(os.path.join(ROOT, "content", "deployment.json")) or {}
        tokens = {v: int(k) for k, v in deployment.get("attributionLevelTokens", {}).items()}
        threshold_token = deployment.get("attributionThresholdToken")
        attribution = read_lines(os.path.join(self.data, "attribution.jsonl"))
        analytics = read_lines(os.path.join(self.data, "analytics.jsonl"))
        # Levels left by next or skip: each milestone among them sends its token once.
        left = [e["level"] - 1 for e in self.events("continue") if e.get("choice") in ("next", "skip")]
        sent = [tokens[a["token"]] for a in attribution if a.get("kind") == "event" and a.get("token") in tokens]
        expected = sorted(level for level in left if level in tokens.values())
        if sorted(sent) != expected:
            self.fail(0, "attribution", f"milestone tokens for levels {sorted(sent)}, levels left {expected}")
        revenue = sum(1 for a in attribution if a.get("kind") == "ad_revenue")
        paid = sum(1 for a in analytics if a.get("name") == "paid_ad_impression")
        analytics_faulty = os.path.exists(os.path.join(self.data, "analytics.json"))
        if not analytics_faulty and revenue != paid:
            self.fail(0, "attribution", f"{revenue} revenue records for {paid} paid impressions")
        thresholds = sum(1 for a in attribution if a.get("token") == threshold_token)
        threshold_events = sum(1 for a in analytics if a.get("name") == "ad_revenue_with_threshold")
        if not analytics_faulty and thresholds != threshold_events:
            self.fail(0, "analytics", f"{threshold_events} threshold events for {thresholds} threshold tokens")
        finishes = sum(1 for a in analytics if a.get("name") == "level_status"
                       and a.get("params", {}).get("action_name") == "_finish")
        if not analytics_faulty and finishes != self.figures["outcomes"]:
            self.fail(0, "analytics", f"{finishes} level_status _finish for {self.figures['outcomes']} outcomes")
        self.figures["milestones"] = len(sent)
        self.figures["paid_impressions"] = paid

    def run(self):
        if not self.lines:
            self.fail(0, "trace", "no trace lines")
            return
        self.flow()
        self.screens()
        self.ads()
        self.rating()
        self.services()


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("trace")
    p.add_argument("--data", help="the run's data directory")
    p.add_argument("--seconds", type=float, help="the run's length, so that a stall at its end counts")
    p.add_argument("--max-still", type=float, default=120.0, help="longest time a screen may stay [s]")
    p.add_argument("--quiet", action="store_true", help="print only broken rules")
    a = p.parse_args()
    c = Checker(a.trace, a.data, a.seconds, a.max_still)
    c.run()
    if not a.quiet:
        print(" ".join(f"{k}={v}" for k, v in c.figures.items()))
    for b in c.broken:
        print("broken:", b)
    return 1 if c.broken else 0


if __name__ == "__main__":
    sys.exit(main())
