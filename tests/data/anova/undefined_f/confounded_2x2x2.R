# The 2^3 factorial in two replications of two blocks of four, N*P*K confounded
# with blocks (each block holds the treatments of one sign of the N*P*K contrast).
# R's aov fits the terms in order: N:P:K, aliased with bloco, has no degrees of
# freedom left and is dropped from the table. Run: Rscript confounded_2x2x2.R
d <- read.csv2("confounded_2x2x2.csv", dec = ".")
for (v in c("bloco", "N", "P", "K")) d[[v]] <- factor(d[[v]])
fit <- aov(y ~ bloco + N * P * K, data = d)
print(summary(fit))
