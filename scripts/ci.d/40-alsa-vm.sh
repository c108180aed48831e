#!/usr/bin/env bash
# The tests labelled `alsa` against a real ALSA sequencer, in a small virtual
# machine (scripts/alsa-vm); on the host they skip, having no /dev/snd/seq.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/alsa-vm
