#!/usr/bin/env bash
# in_app_folder.sh <application folder> <program> <scratch folder> [arguments...]
# Runs the program with the arguments from a fresh copy of the application
# folder, with a fresh user-data folder.
set -eu
app=$1
program=$2
scratch=$3
shift 3
rm -rf "$scratch"
mkdir -p "$scratch/userdata"
cp -a "$app" "$scratch/app"
cp "$program" "$scratch/app/"
export CANOPY_USER_DATA="$scratch/userdata"
exec "$scratch/app/$(basename "$program")" "$@"
