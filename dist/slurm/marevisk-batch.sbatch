#!/bin/bash
# A batch of placards over a Slurm job array: each array task makes its shard of rows.csv, read
# by marevisk from SLURM_ARRAY_TASK_ID, SLURM_ARRAY_TASK_MIN and SLURM_ARRAY_TASK_COUNT. Submit
# from a folder all nodes share (rows.csv, its pictures and out/ in it):
#   sbatch --array=1-16 dist/slurm/marevisk-batch.sbatch
# A task that fails or is stopped is submitted again as it is (sbatch --array=5 …): rows made
# already are skipped, and its manifest covers the whole shard.
#SBATCH --job-name=marevisk
#SBATCH --cpus-per-task=2
#SBATCH --mem=2G
#SBATCH --output=marevisk-%A_%a.log
set -euo pipefail
exec marevisk render --batch rows.csv --out-dir out --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --manifest "out/manifest-${SLURM_ARRAY_TASK_ID}.jsonl"
