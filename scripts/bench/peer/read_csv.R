# Peer: reading a delimited text with data.table::fread on every core.
# Usage: Rscript read_csv.R file.csv   (prints the seconds of the reading alone)
suppressPackageStartupMessages(library(data.table))
setDTthreads(0)
args <- commandArgs(TRUE)
t <- system.time(d <- fread(args[1], sep = ";"))
cat(sprintf("%.3f\n", t[["elapsed"]]))
